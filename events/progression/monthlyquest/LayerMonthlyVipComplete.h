#pragma once

// The popup after the monthly quest's VIP track was bought.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMonthlyVipComplete : public PopupBase {
public:
    static std::shared_ptr<LayerMonthlyVipComplete> create();
};
