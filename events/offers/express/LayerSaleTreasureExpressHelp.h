#pragma once

// The treasure express's rules, opened from its screen's help button.

#include "foundation/PopupBase.h"

#include <memory>

class LayerSaleTreasureExpressHelp : public PopupBase {
public:
    static std::shared_ptr<LayerSaleTreasureExpressHelp> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
