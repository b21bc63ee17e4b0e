#include "events/dice/journey/LayerAsiaJourneyShopExtraCoinsComplete.h"

int LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = 0;

std::shared_ptr<LayerAsiaJourneyShopExtraCoinsComplete>
LayerAsiaJourneyShopExtraCoinsComplete::create() {
    return std::make_shared<LayerAsiaJourneyShopExtraCoinsComplete>();
}
