#pragma once

// The purchase-complete popup of a bought treasure-express train: it pays the train's load as it
// is created (inside the delivery's store batch) and, when closed over the open express screen,
// lets the emptied train drive off.

#include "foundation/PopupBase.h"

#include <memory>

class LayerSaleTreasureExpressComplete : public PopupBase {
public:
    static constexpr int kCloseTag = 0;

    static std::shared_ptr<LayerSaleTreasureExpressComplete> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
