#include "events/offers/sale/LayerPurchaseComplete.h"

#include "foundation/GameStatics.h"

int LayerPurchaseComplete::type = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerPurchaseComplete::type = 0; });
} // namespace

std::shared_ptr<LayerPurchaseComplete> LayerPurchaseComplete::create() {
    return std::make_shared<LayerPurchaseComplete>();
}
