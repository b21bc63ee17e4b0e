#pragma once

// The purchase-complete popup of the rotating sales' packs.

#include "foundation/PopupBase.h"

#include <memory>

class LayerPurchaseComplete : public PopupBase {
public:
    static std::shared_ptr<LayerPurchaseComplete> create();

    /// The pack shown: 0..4 for the sales of ESalesType 0..4.
    static int type;
};
