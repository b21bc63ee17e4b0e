#include "events/dice/journey/LayerAsiaJourneyBuildHelp.h"

const LayerAsiaJourneyHelp::Traits LayerAsiaJourneyBuildHelp::kTraits{{24, 25, 26}, {3, 3, 3}};
