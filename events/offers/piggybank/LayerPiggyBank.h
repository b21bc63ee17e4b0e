#pragma once

// The piggy bank: coins saved from won levels, bought out from the store.

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

#include <memory>

class LayerPiggyBank : public PopupStandIn {
public:
    static constexpr int fullCoinsCount = 65000;
    /// Seconds left of the current period, -1 below level 25 or outside a period.
    static int getLeftTime();
    /// "piggy_coins" capped at fullCoinsCount.
    static int getPiggyCoins();
    static bool isBought();
    /// Stores that the bank was bought.
    static void setBought();
    /// By the stage "piggy_show": the period's start, 40000 saved coins, a full bank, its last
    /// day; each stage at most once.
    static bool shouldAutoShow();
    static void advanceShowStage();
};

// The popup that drops a level's coins into the piggy bank; when it closes the board shows the
// level-win popup.
class LayerPiggyBankAdd : public engine::Layer {
public:
    static std::shared_ptr<LayerPiggyBankAdd> create();
    void close();
};
