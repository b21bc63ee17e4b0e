/*
 * Builds the treasure wheel's event icon on the wheel's time left, with the bounds 1 and 86401.
 */
#include "events/offers/TreasureWheelIcon.h"

#include "events/offers/LayerTreasureWheel.h"

std::shared_ptr<TreasureWheelIcon> TreasureWheelIcon::create() {
    return std::make_shared<TreasureWheelIcon>();
}

TreasureWheelIcon::TreasureWheelIcon()
    : NodeEventIcon("TreasureWheelIcon", {&LayerTreasureWheel::getLeftTime, 1, 86401}) {}
