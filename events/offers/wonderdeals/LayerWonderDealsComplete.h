#pragma once

// The purchase-complete popup of a paid wonder deal.

#include "foundation/PopupBase.h"

#include <memory>

class LayerWonderDealsComplete : public PopupBase {
public:
    static std::shared_ptr<LayerWonderDealsComplete> create();
};
