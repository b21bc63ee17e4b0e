#pragma once

// The piggy bank: coins saved from won levels in six-day periods, bought out from the store from
// 40000 coins. Its state is the keys "piggy_endtime", "piggy_coins", "piggy_buy" and "piggy_show";
// the popup shows them.

// The level's finish reads the bank and opens its save popup through this header.
#include "events/offers/piggybank/LayerPiggyBankAdd.h"
#include "foundation/PopupBase.h"

#include <memory>

class NodeOfferCountdown;

// --- rules -----------------------------------------------------------------------------------

inline constexpr int kPiggyMinLevel = 25;
inline constexpr int kPiggyPeriodSeconds = 518400;
inline constexpr int kPiggyPauseSeconds = 518400;
inline constexpr int kPiggyLastDaySeconds = 86400;

/// The period's answer at now: the seconds left (-1 in the pause or below the level), or that a
/// new period starts now.
struct PiggyPeriod {
    int left;
    bool startsNew;
};
PiggyPeriod piggyPeriodAt(int level, int end, int now);
/// The auto-show stage's test: the period's start, 40000 coins, full, its last day; never after.
bool piggyStageShows(int stage, int coins, bool bought, int left);

// --- the bank and its popup ------------------------------------------------------------------

class LayerPiggyBank : public PopupBase {
public:
    static constexpr int fullCoinsCount = 65000;
    static constexpr int openCoinsCount = 40000;
    static constexpr int kProduct = 18;
    static constexpr int kBuyMessage = 68;
    static constexpr int kCloseTag = 0;
    static constexpr int kBuyTag = 1;
    static constexpr int kHelpTag = 2;
    /// String-table entry of the popup's node name.
    static constexpr int kNameEntry = 2633;

    /// Seconds left of the current period, -1 below level 25 or in the pause; starts the next
    /// period when it is due.
    static int getLeftTime();
    /// "piggy_coins" capped at fullCoinsCount.
    static int getPiggyCoins();
    /// Stores min(saved, full) + n, not below 0, and posts "piggy_count_change".
    static void addPiggyCoins(int n);
    static bool isBought();
    /// Stores that the bank was bought.
    static void setBought();
    static bool shouldAutoShow();
    static void advanceShowStage();
    /// Starts a period now: no coins, stage 0, not bought.
    static void resetPeriod();

    LayerPiggyBank();
    /// Builds the popup the first time it goes on stage.
    void onEnter() override;
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void setUp();

    bool built_ = false;
    engine::Node* buy_ = nullptr;
    engine::Node* buyLabel_ = nullptr;
    engine::Node* buyMarker_ = nullptr;
    engine::Node* bar_ = nullptr;
    engine::Node* hint_ = nullptr;
    engine::Node* lastDay_ = nullptr;
    std::shared_ptr<NodeOfferCountdown> badge_;
};

// The bank's rules, opened from its popup's help button.
class LayerPiggyBankHelp : public PopupBase {
public:
    static std::shared_ptr<LayerPiggyBankHelp> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
