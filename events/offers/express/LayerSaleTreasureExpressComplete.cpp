#include "events/offers/express/LayerSaleTreasureExpressComplete.h"

std::shared_ptr<LayerSaleTreasureExpressComplete> LayerSaleTreasureExpressComplete::create() {
    return std::make_shared<LayerSaleTreasureExpressComplete>();
}
