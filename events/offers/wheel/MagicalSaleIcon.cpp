#include "events/offers/wheel/MagicalSaleIcon.h"

#include "events/offers/wheel/LayerMagicalSale.h"

std::shared_ptr<MagicalSaleIcon> MagicalSaleIcon::create() {
    return std::make_shared<MagicalSaleIcon>();
}

MagicalSaleIcon::MagicalSaleIcon()
    : NodeEventIcon("MagicalSaleIcon", {&LayerMagicalSale::getLeftTime, 0, 172801}) {}
