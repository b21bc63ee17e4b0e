#pragma once

// The purchase-complete popup of a journey super-dice pack.

#include "foundation/PopupBase.h"

#include <memory>

class LayerAsiaJourneyShopSuperDiceComplete : public PopupBase {
public:
    static std::shared_ptr<LayerAsiaJourneyShopSuperDiceComplete> create();

    /// The Java message of the pack being delivered, 93..95.
    static int buyIndex;
};
