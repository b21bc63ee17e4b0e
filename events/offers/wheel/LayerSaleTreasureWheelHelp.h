/*
 * Declares the rules popup; it is made through create, because init, which fills it, is private.
 */
#pragma once

// The treasure wheel's rules.

#include "foundation/PopupBase.h"

#include <memory>

class LayerSaleTreasureWheelHelp : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static std::shared_ptr<LayerSaleTreasureWheelHelp> create();

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
