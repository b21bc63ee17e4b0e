#pragma once

// The journey's big win, opened when the last building is full (filled in with the chest).

#include "events/dice/journey/JourneyPopupStandIn.h"

class LayerAsiaJourneyBigWin : public JourneyPopupStandIn {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyBigWin";
};
