/*
 * Defines the constant spec that the popup passes to its base.
 */
#include "events/dice/journey/LayerAsiaJourneyBuildHelp.h"

const LayerAsiaJourneyHelp::Spec LayerAsiaJourneyBuildHelp::kSpec{{24, 25, 26}, {3, 3, 3}};
