#pragma once

// The treasure wheel: a one-day event in which each bought spin turns a booster wheel and a coin
// wheel of eight sectors. Sectors the booster wheel lands on become x100 sectors for the run.

#include "engine/Node.h"
#include "foundation/PopupBase.h"

class NodeOfferCountdown;

#include <array>
#include <functional>
#include <memory>
#include <string>

/// The booster wheel's sector for a spin made at the run's purchase count boughtTimes: up to 3
/// it never lands on an x100 sector, at 4 it always does, above 4 anywhere. draw gives the next
/// value 0..7; when no sector can qualify one draw is taken as it is.
int chooseWheelRightSector(int boughtTimes, const std::function<bool(int)>& isBigPrize,
                           const std::function<int()>& draw);
/// The stored x100 list with sector k marked: always eight entries joined by "*".
std::string markBigPrizeSector(const std::string& stored, int k);
/// Whether the stored x100 list marks sector (sector 0 always counts).
bool listMarksBigPrize(const std::string& stored, int sector);

class LayerTreasureWheel : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kBuyTag = 1;
    static constexpr int kHelpTag = 2;
    static constexpr int kSpinTag = 3;
    static constexpr int kBuyMessage = 62;
    /// Seconds from the spin to the prize popup: the left wheel starts 0.5 s late, turns 3.9 s
    /// and rests 1 s.
    static constexpr float kSpinToPrize = 5.4f;
    static constexpr int kRunLength = 86400;
    static constexpr int kSectorCount = 8;
    static constexpr int kBigPrizeBoosters = 100;
    static constexpr std::array<int, kSectorCount> rewardBoosterCount{100, 12, 16, 14,
                                                                      10,  12, 16, 14};
    static constexpr std::array<int, kSectorCount> rewardCoinsCount{22000, 13000, 16000, 19000,
                                                                    11500, 20500, 17500, 14500};
    // -1 until first read from "treasure_wheel_endtime".
    static int endTime;
    static int rewardIndexRight;
    static int rewardIndexLeft;

    static int getLeftTime();
    /// Starts a run; paid spins still waiting are kept for it.
    static void reset();

    ~LayerTreasureWheel() override;
    /// Builds the screen the first time it goes on stage.
    void onEnter() override;
    /// Redraws an open screen from stored state.
    void refreshView();
    void spin();
    /// The prize popup has gone: an ordinary landed sector becomes x100.
    void onPrizeClaimed();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    bool firstCloseDone = false;
    /// True: one more paid spin waits and the run counts one more purchase. False: one waiting
    /// spin is used (never below none).
    static void setBought(bool bought);
    static bool isBought();
    static int getBoughtTimes();
    static bool isBigPrizeSector(int sector);
    static void setBigPrizeSector(int sector);
    static int countBigPrizeSectors();
    static int getBoosterPrize();
    static int getCoinsPrize();
    /// Picks both sectors of a spin from rand() % 8 draws into rewardIndexRight/Left.
    static void chooseSectors();
    /// Running and not shown by itself yet in this run.
    static bool shouldAutoShow();
    static void markShown();

private:
    engine::Node* part(const std::string& name) const;
    void setCaptions();
    void startDecorations();
    void showSector(int sector);
    void pulseSpinButton(bool on);
    engine::Node* flyMarker() const;
    void countNewBigPrize(int sector);
    void finishClaim();
    void setSpinning(bool spinning);
    void onClose();
    void addToParent(std::shared_ptr<engine::Node> popup, const std::string& name);

    engine::Node* panel_ = nullptr;
    std::shared_ptr<NodeOfferCountdown> badge_;
    engine::Node* closeButton_ = nullptr;
    engine::Node* buyButton_ = nullptr;
    engine::Node* spinButton_ = nullptr;
};
