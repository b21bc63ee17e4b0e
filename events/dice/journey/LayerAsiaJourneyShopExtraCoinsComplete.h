#pragma once

// The purchase-complete popup of a journey extra-coins pack.

#include "foundation/PopupBase.h"

#include <memory>

class LayerAsiaJourneyShopExtraCoinsComplete : public PopupBase {
public:
    static std::shared_ptr<LayerAsiaJourneyShopExtraCoinsComplete> create();

    /// The Java message of the pack being delivered, 90..92.
    static int buyIndex;
};
