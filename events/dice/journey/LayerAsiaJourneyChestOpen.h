#pragma once

// The journey's chest popup, opened by a landing on a chest cell: one of nine prizes, drawn and
// stored as the popup opens (a coin-bank amount joins the bank, other goods but the balloon are
// held as a pending credit), then shown flying to where it goes. The balloon rides the piece on.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>

class LayerAsiaJourney;

class LayerAsiaJourneyChestOpen : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyChestOpen";
    static constexpr int kPrizeCount = 9;
    static constexpr int kBalloonEntry = 5;
    static constexpr int kDiceEntry = 2;
    /// A reach below this redraws the balloon among the first five prizes.
    static constexpr int kBalloonMinReach = 10;
    static constexpr int kRedrawCount = 5;
    static const std::array<GameItem, kPrizeCount> rewardItems;
    static const std::array<int, kPrizeCount> rewardItemCount;

    /// The prize entry from two rolls of rand(): the balloon only with a reach of 10 or more
    /// (reach < 0: no board, no test), else the second roll among the first five.
    static int drawPrize(int firstRoll, int secondRoll, int reach);

    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    int getPrize() const { return prize_; }

private:
    void build();
    void holdPrize();
    void showPrize();
    void startRide();
    LayerAsiaJourney* board() const;

    bool built_ = false;
    int prize_ = 0;
    PendingReward held_;
    engine::Node* holder_ = nullptr;
    engine::Node* icon_ = nullptr;
    engine::Node* claim_ = nullptr;
};
