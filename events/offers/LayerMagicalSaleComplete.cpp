/*
 * Creates the layer as a shared object, without a further set-up step.
 */
#include "events/offers/LayerMagicalSaleComplete.h"

std::shared_ptr<LayerMagicalSaleComplete> LayerMagicalSaleComplete::create() {
    return std::make_shared<LayerMagicalSaleComplete>();
}
