/*
 * Creates the extra-coins complete popup and credits its pack before handing it out, so each call
 * to create pays once more.
 */
#include "events/dice/journey/LayerAsiaJourneyShopExtraCoinsComplete.h"

#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/GameStatics.h"

int LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = 0;

namespace {
// The reset value 0 lies outside 90..92 and so matches no pack.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = 0; });
} // namespace

const LayerAsiaJourneyShopComplete::Spec LayerAsiaJourneyShopExtraCoinsComplete::kSpec{
    90, 20, &LayerAsiaJourney::extendExtraCoins};

std::shared_ptr<LayerAsiaJourneyShopExtraCoinsComplete>
LayerAsiaJourneyShopExtraCoinsComplete::create() {
    // The constructor copies buyIndex, so it has to be set before this.
    auto popup = std::make_shared<LayerAsiaJourneyShopExtraCoinsComplete>();
    popup->credit();
    return popup;
}
