#include "events/dice/journey/LayerAsiaJourneyShopExtraCoinsComplete.h"

#include "foundation/GameStatics.h"

int LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = 0; });
} // namespace

std::shared_ptr<LayerAsiaJourneyShopExtraCoinsComplete>
LayerAsiaJourneyShopExtraCoinsComplete::create() {
    return std::make_shared<LayerAsiaJourneyShopExtraCoinsComplete>();
}
