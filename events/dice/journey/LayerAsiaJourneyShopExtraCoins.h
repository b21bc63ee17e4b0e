#pragma once

// The dice shop offered while the extra-coins boost can be bought.

#include "events/dice/journey/JourneyPopupStandIn.h"

class LayerAsiaJourneyShopExtraCoins : public JourneyPopupStandIn {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyShopExtraCoins";
};
