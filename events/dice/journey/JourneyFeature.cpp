#include "events/dice/journey/JourneyFeature.h"

#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/ActivityManager.h"

void registerJourneyFeature() {
    ActivityManager::registerHooks(kActivityJourney, {.endTime = &LayerAsiaJourney::endTime,
                                                      .getLeftTime = &LayerAsiaJourney::getLeftTime,
                                                      .reset = &LayerAsiaJourney::reset});
}
