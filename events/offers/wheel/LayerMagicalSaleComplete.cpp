#include "events/offers/wheel/LayerMagicalSaleComplete.h"

std::shared_ptr<LayerMagicalSaleComplete> LayerMagicalSaleComplete::create() {
    return std::make_shared<LayerMagicalSaleComplete>();
}
