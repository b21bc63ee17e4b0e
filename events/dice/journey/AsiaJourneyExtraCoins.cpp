/*
 * Hands AsiaJourneyBoost a spec with the extra-coins timer first, the super-dice timer second and
 * the extra-coins shop's open function.
 */
#include "events/dice/journey/AsiaJourneyExtraCoins.h"

#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyShopExtraCoins.h"

const AsiaJourneyBoost::Spec AsiaJourneyExtraCoins::kSpec{
    kNodeName,
    &LayerAsiaJourney::getExtraCoinsSecondsLeft,
    &LayerAsiaJourney::getSuperDiceSecondsLeft,
    31,
    false,
    &LayerAsiaJourneyShopExtraCoins::open,
};
