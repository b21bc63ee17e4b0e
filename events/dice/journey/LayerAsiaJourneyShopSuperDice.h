#pragma once

// The dice shop offered with the super dice.

#include "events/dice/journey/JourneyPopupStandIn.h"

class LayerAsiaJourneyShopSuperDice : public JourneyPopupStandIn {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyShopSuperDice";
};
