#include "events/offers/wheel/TreasureWheelIcon.h"

#include "events/offers/wheel/LayerTreasureWheel.h"

std::shared_ptr<TreasureWheelIcon> TreasureWheelIcon::create() {
    return std::make_shared<TreasureWheelIcon>();
}

TreasureWheelIcon::TreasureWheelIcon()
    : NodeEventIcon("TreasureWheelIcon", {&LayerTreasureWheel::getLeftTime, 1, 86401}) {}
