#pragma once

// The purchase-complete popup of the magical sale; the delivery has credited the pack.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMagicalSaleComplete : public PopupBase {
public:
    static constexpr int kOkTag = 0;
    static std::shared_ptr<LayerMagicalSaleComplete> create();

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
