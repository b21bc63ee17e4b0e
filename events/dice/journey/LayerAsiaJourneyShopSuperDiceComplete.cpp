#include "events/dice/journey/LayerAsiaJourneyShopSuperDiceComplete.h"

#include "foundation/GameStatics.h"

int LayerAsiaJourneyShopSuperDiceComplete::buyIndex = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerAsiaJourneyShopSuperDiceComplete::buyIndex = 0; });
} // namespace

std::shared_ptr<LayerAsiaJourneyShopSuperDiceComplete>
LayerAsiaJourneyShopSuperDiceComplete::create() {
    return std::make_shared<LayerAsiaJourneyShopSuperDiceComplete>();
}
