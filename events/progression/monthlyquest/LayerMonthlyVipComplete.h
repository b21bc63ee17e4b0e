#pragma once

// The popup after the monthly quest's VIP track was bought.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMonthlyVipComplete : public PopupBase {
public:
    static constexpr int kOkTag = 0;

    static std::shared_ptr<LayerMonthlyVipComplete> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
