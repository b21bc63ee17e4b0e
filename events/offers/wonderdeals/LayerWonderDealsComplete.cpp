#include "events/offers/wonderdeals/LayerWonderDealsComplete.h"

std::shared_ptr<LayerWonderDealsComplete> LayerWonderDealsComplete::create() {
    return std::make_shared<LayerWonderDealsComplete>();
}
