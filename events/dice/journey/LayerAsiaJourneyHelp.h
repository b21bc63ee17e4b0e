#pragma once

// The journey's help popup.

#include "events/dice/journey/JourneyPopupStandIn.h"

class LayerAsiaJourneyHelp : public JourneyPopupStandIn {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyHelp";
};
