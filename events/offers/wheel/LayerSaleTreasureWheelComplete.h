#pragma once

// The treasure wheel's prize popup: it pays the spin's boosters and coins as it opens and, once
// closed, tells the wheel through "treasure_wheel_claimed".

#include "foundation/PopupBase.h"

#include <memory>

class LayerSaleTreasureWheelComplete : public PopupBase {
public:
    static constexpr int kClaimTag = 0;
    static std::shared_ptr<LayerSaleTreasureWheelComplete> create();

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    void onCleanup() override;

private:
    void init();

    bool claimed_ = false;
};
