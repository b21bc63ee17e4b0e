#pragma once

// The purchase-complete popup of the wish-wheel pack.

#include "foundation/PopupBase.h"

#include <memory>

class LayerWishWheelComplete : public PopupBase {
public:
    static std::shared_ptr<LayerWishWheelComplete> create();
};
