/*
 * Creates the layer as a shared object, without a further set-up step.
 */
#include "events/offers/LayerWonderDealsComplete.h"

std::shared_ptr<LayerWonderDealsComplete> LayerWonderDealsComplete::create() {
    return std::make_shared<LayerWonderDealsComplete>();
}
