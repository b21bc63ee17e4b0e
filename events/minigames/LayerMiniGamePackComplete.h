#pragma once

// The purchase-complete popup of the magic pair's and the monkey run's ticket packs: the three
// goods the pack delivered (the delivery itself credits them).

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>

class LayerMiniGamePackComplete : public PopupBase {
public:
    static constexpr int kMagicPairType = 0;
    static constexpr int kMonkeyRunType = 1;
    static constexpr int kCloseTag = 0;
    static constexpr int kConfirmTag = 1;

    static std::shared_ptr<LayerMiniGamePackComplete> create();

    /// The shop of the last buy button: 0 magic pair, 1 monkey run.
    static int type;
    /// Called by a shop's buy button: keeps the type in memory and in the store, so a pack
    /// delivered after a restart still goes to the event whose shop sold it.
    static void setType(int shopType);
    /// The type a delivery credits: the stored one (1 monkey run, anything else the magic pair)
    /// once a shop has stored it, else the one in memory.
    static int deliveryType();

    /// The booster count, coins and tickets shown.
    void setAmounts(int boosters, int coins, int tickets);
    /// One icon on a platform per slot, with the amount set for it.
    void showGoods(GameItem booster, GameItem coins, GameItem tickets);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    std::array<int, 3> amounts{};
    std::array<GameItem, 3> goods{};
    bool goodsShown = false;

private:
    void init();

    engine::Node* goodsHolder_ = nullptr;
};
