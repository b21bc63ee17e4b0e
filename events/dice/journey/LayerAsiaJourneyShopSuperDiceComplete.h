#pragma once

// The purchase-complete popup of a journey super-dice pack.

#include "events/dice/journey/LayerAsiaJourneyShopComplete.h"

#include <memory>

class LayerAsiaJourneyShopSuperDiceComplete : public LayerAsiaJourneyShopComplete {
public:
    static const Spec kSpec;
    /// A popup of the pack of buyIndex, already credited.
    static std::shared_ptr<LayerAsiaJourneyShopSuperDiceComplete> create();
    LayerAsiaJourneyShopSuperDiceComplete() : LayerAsiaJourneyShopComplete(kSpec, buyIndex) {}

    /// The Java message of the pack being delivered, 93..95.
    static int buyIndex;
};
