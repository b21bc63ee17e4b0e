#pragma once

// The journey's chest popup, opened by a landing on a chest cell (filled in with the chest).

#include "events/dice/journey/JourneyPopupStandIn.h"

class LayerAsiaJourneyChestOpen : public JourneyPopupStandIn {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyChestOpen";
};
