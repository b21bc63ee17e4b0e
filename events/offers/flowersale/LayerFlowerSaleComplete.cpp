#include "events/offers/flowersale/LayerFlowerSaleComplete.h"

#include "foundation/GameStatics.h"

int LayerFlowerSaleComplete::buyIndex = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerFlowerSaleComplete::buyIndex = 0; });
} // namespace

std::shared_ptr<LayerFlowerSaleComplete> LayerFlowerSaleComplete::create() {
    return std::make_shared<LayerFlowerSaleComplete>();
}
