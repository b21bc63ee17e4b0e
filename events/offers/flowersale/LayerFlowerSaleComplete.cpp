#include "events/offers/flowersale/LayerFlowerSaleComplete.h"

int LayerFlowerSaleComplete::buyIndex = 0;

std::shared_ptr<LayerFlowerSaleComplete> LayerFlowerSaleComplete::create() {
    return std::make_shared<LayerFlowerSaleComplete>();
}
