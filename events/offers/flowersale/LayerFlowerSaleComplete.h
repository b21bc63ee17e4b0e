#pragma once

// The purchase-complete popup of a flower-sale bundle: it shows the bundle's coins and its chosen
// picks; the delivery has credited them before it opens.

#include "foundation/PopupBase.h"

#include <memory>

class LayerFlowerSaleComplete : public PopupBase {
public:
    static constexpr int kOkTag = 0;

    static std::shared_ptr<LayerFlowerSaleComplete> create();
    void init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// The bundle being delivered, 0..2.
    static int buyIndex;
};
