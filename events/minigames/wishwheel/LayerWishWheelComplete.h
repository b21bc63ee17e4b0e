#pragma once

// The purchase-complete popup of the wish wheel pack: its creation pays the pack at the current
// pot (inside the delivery's batch, before the delivery starts a new cycle) and shows what it
// paid; its close leads to the keep-spinning popup.

#include "foundation/PopupBase.h"

#include <array>
#include <memory>

class LayerWishWheelComplete : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static std::shared_ptr<LayerWishWheelComplete> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// What the creation paid, in the order of the pack's goods.
    const std::array<int, 5>& getPaid() const { return paid_; }

private:
    void init();
    std::array<int, 5> paid_{};
};

// Follows a bought pack: the wheel goes on with a new cycle.
class LayerWishWheelKeepSpining : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static std::shared_ptr<LayerWishWheelKeepSpining> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
