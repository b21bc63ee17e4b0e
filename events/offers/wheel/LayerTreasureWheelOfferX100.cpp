#include "events/offers/wheel/LayerTreasureWheelOfferX100.h"

std::shared_ptr<LayerTreasureWheelOfferX100> LayerTreasureWheelOfferX100::create() {
    return std::make_shared<LayerTreasureWheelOfferX100>();
}

void LayerTreasureWheelOfferX100::hide() {
    closePopup(kCloseStart, kCloseEnd);
}
