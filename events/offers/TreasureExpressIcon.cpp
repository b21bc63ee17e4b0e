/*
 * Builds the treasure express's event icon on the express's time left, with the bounds 0 and
 * 86401.
 */
#include "events/offers/TreasureExpressIcon.h"

#include "events/offers/LayerTreasureExpress.h"

std::shared_ptr<TreasureExpressIcon> TreasureExpressIcon::create() {
    return std::make_shared<TreasureExpressIcon>();
}

TreasureExpressIcon::TreasureExpressIcon()
    : NodeEventIcon("TreasureExpressIcon", {&LayerTreasureExpress::getLeftTime, 0, 86401}) {}
