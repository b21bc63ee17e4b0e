#include "events/dice/journey/LayerAsiaJourneyShopSuperDiceComplete.h"

int LayerAsiaJourneyShopSuperDiceComplete::buyIndex = 0;

std::shared_ptr<LayerAsiaJourneyShopSuperDiceComplete>
LayerAsiaJourneyShopSuperDiceComplete::create() {
    return std::make_shared<LayerAsiaJourneyShopSuperDiceComplete>();
}
