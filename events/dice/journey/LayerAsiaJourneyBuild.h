#pragma once

// The journey's building screen (filled in with the buildings).

#include "events/dice/journey/JourneyPopupStandIn.h"

class LayerAsiaJourneyBuild : public JourneyPopupStandIn {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyBuild";
    /// The building the screen opens on, 0..6.
    static int buildingIndex;
};
