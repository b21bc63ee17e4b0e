#pragma once

// The purchase-complete popup of the magical sale.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMagicalSaleComplete : public PopupBase {
public:
    static std::shared_ptr<LayerMagicalSaleComplete> create();
};
