/*
 * Builds the flower sale's event icon on the sale's time left, with the bounds 1 and 86401.
 */
#include "events/offers/FlowerSaleIcon.h"

#include "events/offers/LayerFlowerSale.h"

std::shared_ptr<FlowerSaleIcon> FlowerSaleIcon::create() {
    return std::make_shared<FlowerSaleIcon>();
}

FlowerSaleIcon::FlowerSaleIcon()
    : NodeEventIcon("FlowerSaleIcon", {&LayerFlowerSale::getLeftTime, 1, 86401}) {}
