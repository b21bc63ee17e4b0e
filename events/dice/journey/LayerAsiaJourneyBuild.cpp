#include "events/dice/journey/LayerAsiaJourneyBuild.h"

#include "foundation/GameStatics.h"

int LayerAsiaJourneyBuild::buildingIndex = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerAsiaJourneyBuild::buildingIndex = 0; });
} // namespace
