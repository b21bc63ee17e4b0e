#pragma once

// The purchase-complete popup of a flower-sale bundle.

#include "foundation/PopupBase.h"

#include <memory>

class LayerFlowerSaleComplete : public PopupBase {
public:
    static std::shared_ptr<LayerFlowerSaleComplete> create();

    /// The bundle being delivered, 0..2.
    static int buyIndex;
};
