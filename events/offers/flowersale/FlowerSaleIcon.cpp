#include "events/offers/flowersale/FlowerSaleIcon.h"

#include "events/offers/flowersale/LayerFlowerSale.h"

std::shared_ptr<FlowerSaleIcon> FlowerSaleIcon::create() {
    return std::make_shared<FlowerSaleIcon>();
}

FlowerSaleIcon::FlowerSaleIcon()
    : NodeEventIcon("FlowerSaleIcon", {&LayerFlowerSale::getLeftTime, 1, 86401}) {}
