#include "events/offers/sale/LayerPurchaseComplete.h"

int LayerPurchaseComplete::type = 0;

std::shared_ptr<LayerPurchaseComplete> LayerPurchaseComplete::create() {
    return std::make_shared<LayerPurchaseComplete>();
}
