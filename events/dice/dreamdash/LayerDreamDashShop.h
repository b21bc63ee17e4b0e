#pragma once

// The dream dash's dice shop: three packs of the store. A buy sends the purchase to the Java
// part and nothing more; the delivery credits the pack later and opens its pack popup.

#include "foundation/PopupBase.h"

#include <array>
#include <memory>

class LayerDreamDashShop : public PopupBase {
public:
    static constexpr int kPackCount = 3;
    static constexpr int kCloseTag = 4;
    static constexpr int kFirstPackMessage = 70;

    // The numbers of each pack's "X%d" labels; pack 3 has a fourth label of 11.
    static constexpr std::array<std::array<int, 3>, kPackCount> dicePackLabels{{
        {6, 5, 9},
        {12, 9, 9},
        {20, 15, 11},
    }};
    static constexpr int kPack3FourthLabel = 11;
    // Display prices only: the store charges its own.
    static constexpr std::array<double, kPackCount> dicePackPrices{3.99, 7.99, 11.99};

    static std::shared_ptr<LayerDreamDashShop> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
    void dressBubble(engine::Node* panel, int pack);
};
