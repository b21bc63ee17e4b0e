/*
 * Builds the wonder deals' event icon on the deals' time left, with the bounds 0 and 172801.
 */
#include "events/offers/WonderDealsIcon.h"

#include "events/offers/LayerWonderDeals.h"

std::shared_ptr<WonderDealsIcon> WonderDealsIcon::create() {
    return std::make_shared<WonderDealsIcon>();
}

WonderDealsIcon::WonderDealsIcon()
    : NodeEventIcon("WonderDealsIcon", {&LayerWonderDeals::getLeftTime, 0, 172801}) {}
