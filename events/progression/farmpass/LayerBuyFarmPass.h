#pragma once

// The farm pass's VIP offer: the VIP rewards of the steps already reached, and the buy button.

#include "foundation/PopupBase.h"

#include <memory>

class LayerBuyFarmPass : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kBuyTag = 1;
    static constexpr const char* kPriceCaption = " $0.99";

    static std::shared_ptr<LayerBuyFarmPass> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
    void fillSlots(engine::Node* panel);
};
