/*
 * Creates the super-dice complete popup and credits its pack before handing it out, so each call
 * to create pays once more.
 */
#include "events/dice/journey/LayerAsiaJourneyShopSuperDiceComplete.h"

#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/GameStatics.h"

int LayerAsiaJourneyShopSuperDiceComplete::buyIndex = 0;

namespace {
// The reset value 0 lies outside 93..95 and so matches no pack.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerAsiaJourneyShopSuperDiceComplete::buyIndex = 0; });
} // namespace

const LayerAsiaJourneyShopComplete::Spec LayerAsiaJourneyShopSuperDiceComplete::kSpec{
    93, 21, &LayerAsiaJourney::extendSuperDice};

std::shared_ptr<LayerAsiaJourneyShopSuperDiceComplete>
LayerAsiaJourneyShopSuperDiceComplete::create() {
    // The constructor copies buyIndex, so it has to be set before this.
    auto popup = std::make_shared<LayerAsiaJourneyShopSuperDiceComplete>();
    popup->credit();
    return popup;
}
