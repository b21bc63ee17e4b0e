#pragma once

// The purchase-complete popup of the magic pair's and the monkey run's ticket packs.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>

#include <memory>

class LayerMiniGamePackComplete : public PopupBase {
public:
    static std::shared_ptr<LayerMiniGamePackComplete> create();

    /// Set by the shop's buy button: 0 magic pair, 1 monkey run.
    static int type;

    /// The booster count, coins and tickets shown.
    void setAmounts(int boosters, int coins, int tickets);
    /// The kinds shown in the three goods slots.
    void showGoods(GameItem booster, GameItem coins, GameItem tickets);

    std::array<int, 3> amounts{};
    std::array<GameItem, 3> goods{};
    bool goodsShown = false;
};
