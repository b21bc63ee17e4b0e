#pragma once

// The dice shop offered while the extra-coins boost can be bought.

#include "events/dice/journey/LayerAsiaJourneyShop.h"

namespace engine {
class Node;
}

class LayerAsiaJourneyShopExtraCoins : public LayerAsiaJourneyShop {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyShopExtraCoins";
    static const Spec kSpec;
    LayerAsiaJourneyShopExtraCoins() : LayerAsiaJourneyShop(kSpec) {}
    /// Adds the shop to parent under its name (from the string table).
    static void open(engine::Node* parent);
};
