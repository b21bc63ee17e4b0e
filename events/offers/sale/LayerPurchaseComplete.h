#pragma once

// The thank-you popup of the rotating sales' packs; the delivery has credited the pack already.

#include "foundation/PopupBase.h"

#include <memory>

class LayerPurchaseComplete : public PopupBase {
public:
    static constexpr int kOkTag = 0;

    static std::shared_ptr<LayerPurchaseComplete> create();

    /// The pack shown: 0..4 for the sales of ESalesType 0..4.
    static int type;

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
