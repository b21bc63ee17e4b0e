#pragma once

// The wonder deals: a two-day event offering a chain of deals taken in order. The screen shows
// seven consecutive deals, the first of them active; a free deal is claimed with a tap, a paid one
// is bought as store product 46. Its state is the config string "wonderdeals_config" (the first
// deal of the chain, the last automatic opening, the deal whose purchase was started); the screen
// and its slide only show it.

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class NodeOfferCountdown;
class WonderDealsItem;

// --- rules -----------------------------------------------------------------------------------

inline constexpr int kWonderDealRows = 33;
inline constexpr int kWonderDealFields = 10;
inline constexpr int kWonderDealItems = 7;

/// The table row of deal d: d below 33, else rows 12 to 32 in turn; a negative deal reads row 0.
int wonderDealRow(int deal);
/// The rewards of deal d (1, 2 or 4 of them).
std::vector<Item> wonderDealRewards(int deal);
/// The deal's price in cents, 0 for a free deal.
int wonderDealPrice(int deal);

// --- the event and its screen ----------------------------------------------------------------

class LayerWonderDeals : public PopupBase {
public:
    static constexpr std::size_t kConfigCount = 3;
    static constexpr int kRunLength = 172800;
    static constexpr const char* kConfigKey = "wonderdeals_config";
    /// String-table entry of the screen's node name.
    static constexpr int kNameEntry = 1609;
    static constexpr int kBuyMessage = 96;
    static constexpr int kCloseTag = 0;

    /// [0] rewards n, [1] price in cents, then n pairs of GameItem and amount.
    static constexpr std::array<std::array<int, kWonderDealFields>, kWonderDealRows> rewards{{
        {1, 0, 14, 1000},
        {1, 0, 6, 1},
        {1, 0, 14, 1000},
        {1, 0, 2, 2},
        {4, 299, 3, 2, 4, 2, 14, 10000, 1, 2},
        {1, 0, 14, 2000},
        {1, 0, 2, 2},
        {4, 0, 6, 2, 4, 2, 0, 1, 5, 2},
        {1, 0, 7, 20},
        {1, 0, 6, 1},
        {1, 0, 5, 1},
        {2, 0, 14, 1000, 7, 20},
        {4, 299, 4, 2, 6, 2, 0, 1, 3, 2},
        {1, 0, 8, 20},
        {1, 0, 6, 1},
        {4, 0, 5, 2, 4, 2, 1, 2, 3, 2},
        {1, 0, 2, 2},
        {1, 0, 14, 2000},
        {1, 0, 4, 1},
        {1, 0, 14, 2000},
        {1, 0, 14, 1000},
        {1, 0, 3, 1},
        {1, 0, 2, 2},
        {4, 299, 4, 2, 6, 2, 14, 10000, 1, 2},
        {1, 0, 14, 2000},
        {1, 0, 2, 2},
        {4, 0, 4, 2, 3, 2, 0, 2, 6, 2},
        {1, 0, 5, 2},
        {1, 0, 7, 20},
        {1, 0, 4, 1},
        {1, 0, 14, 2000},
        {1, 0, 14, 1000},
        {1, 0, 3, 1},
    }};

    // -1 until first read from "wonder_deals_endtime".
    static int endTime;
    static int getLeftTime();
    /// Starts a run at deal 0.
    static void reset();
    /// More than 1200 s since the last automatic opening, above player level 31, running.
    static bool shouldAutoShow();
    static void markShown();
    /// Field 0..9 of the deal's row, 0 for any other field.
    static int getDealValue(int deal, int field);
    /// The first deal of the chain (a negative stored value reads 0).
    static int getFirstDeal();
    static void setPendingBuyIndex(int deal);
    static int getPendingBuyIndex();
    /// Credits free deal d and moves the chain past it in one store batch, so a closed screen or
    /// a relaunch neither repeats nor skips it; false (nothing done) unless d is the first deal.
    static bool takeFreeDeal(int deal);
    /// Credits the deal whose purchase was started ([2]) and moves the chain past it, in the
    /// store batch of the delivery; a negative [2] credits nothing. Gives what was credited.
    static std::vector<Item> creditPaidDeal();

    /// Builds the screen the first time it goes on stage.
    void onEnter() override;
    /// Puts the chain's deals into the items.
    void refreshView();
    /// Shows the chain from the deal taken and slides it on by one; stores nothing.
    void advanceChain(int takenDeal);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    void setInputBlocked(bool blocked);
    bool isSliding() const { return sliding_; }
    const std::vector<WonderDealsItem*>& getItems() const { return items_; }
    int refreshCount = 0; ///< redraws asked for from outside the screen

private:
    void setUp();
    void redraw();
    void slideItem(int k);
    void endSlide();

    bool built_ = false;
    bool sliding_ = false;
    std::vector<WonderDealsItem*> items_;
    std::vector<engine::Vec2> slotPositions_;
    engine::Node* inputBlocker_ = nullptr;
    std::shared_ptr<NodeOfferCountdown> badge_;
};
