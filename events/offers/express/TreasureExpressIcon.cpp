#include "events/offers/express/TreasureExpressIcon.h"

#include "events/offers/express/LayerTreasureExpress.h"

std::shared_ptr<TreasureExpressIcon> TreasureExpressIcon::create() {
    return std::make_shared<TreasureExpressIcon>();
}

TreasureExpressIcon::TreasureExpressIcon()
    : NodeEventIcon("TreasureExpressIcon", {&LayerTreasureExpress::getLeftTime, 0, 86401}) {}
