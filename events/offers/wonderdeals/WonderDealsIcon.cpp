#include "events/offers/wonderdeals/WonderDealsIcon.h"

#include "events/offers/wonderdeals/LayerWonderDeals.h"

std::shared_ptr<WonderDealsIcon> WonderDealsIcon::create() {
    return std::make_shared<WonderDealsIcon>();
}

WonderDealsIcon::WonderDealsIcon()
    : NodeEventIcon("WonderDealsIcon", {&LayerWonderDeals::getLeftTime, 0, 172801}) {}
