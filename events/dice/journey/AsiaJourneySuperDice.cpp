/*
 * Mirrors the extra-coins spec: here the super-dice timer comes first and the extra-coins timer
 * second, with the super-dice shop to open.
 */
#include "events/dice/journey/AsiaJourneySuperDice.h"

#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyShopSuperDice.h"

const AsiaJourneyBoost::Spec AsiaJourneySuperDice::kSpec{
    kNodeName,
    &LayerAsiaJourney::getSuperDiceSecondsLeft,
    &LayerAsiaJourney::getExtraCoinsSecondsLeft,
    44,
    true,
    &LayerAsiaJourneyShopSuperDice::open,
};
