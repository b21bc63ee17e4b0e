#pragma once

// The purchase-complete popup of a journey extra-coins pack.

#include "events/dice/journey/LayerAsiaJourneyShopComplete.h"

#include <memory>

class LayerAsiaJourneyShopExtraCoinsComplete : public LayerAsiaJourneyShopComplete {
public:
    static const Spec kSpec;
    /// A popup of the pack of buyIndex, already credited.
    static std::shared_ptr<LayerAsiaJourneyShopExtraCoinsComplete> create();
    LayerAsiaJourneyShopExtraCoinsComplete() : LayerAsiaJourneyShopComplete(kSpec, buyIndex) {}

    /// The Java message of the pack being delivered, 90..92.
    static int buyIndex;
};
