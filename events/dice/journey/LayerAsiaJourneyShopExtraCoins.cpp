/*
 * Supplies the shared dice shop with its extra-coins values and adds it to a parent, doing nothing
 * when the parent is null.
 */
#include "events/dice/journey/LayerAsiaJourneyShopExtraCoins.h"

#include "engine/Node.h"
#include "foundation/PlatformServices.h"

namespace {
constexpr int kNodeNameEntry = 2648;
} // namespace

// Description row 5; buy tags 1 to 3 send messages 90 to 92.
const LayerAsiaJourneyShop::Spec LayerAsiaJourneyShopExtraCoins::kSpec{5, 90};

void LayerAsiaJourneyShopExtraCoins::open(engine::Node* parent) {
    if (parent) {
        parent->addChild(std::make_shared<LayerAsiaJourneyShopExtraCoins>(), 0,
                         getEncString(kNodeNameEntry));
    }
}
