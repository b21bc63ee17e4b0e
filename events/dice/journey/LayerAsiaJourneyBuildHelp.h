/*
 * Adapts the shared help popup to the building screen by handing its own spec to the base
 * constructor.
 */
#pragma once

// The building screen's help popup.

#include "events/dice/journey/LayerAsiaJourneyHelp.h"

class LayerAsiaJourneyBuildHelp : public LayerAsiaJourneyHelp {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyBuildHelp";
    static const Spec kSpec;
    LayerAsiaJourneyBuildHelp() : LayerAsiaJourneyHelp(kSpec) {}
};
