#pragma once

// The dice shop offered with the super dice.

#include "events/dice/journey/LayerAsiaJourneyShop.h"

namespace engine {
class Node;
}

class LayerAsiaJourneyShopSuperDice : public LayerAsiaJourneyShop {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyShopSuperDice";
    static const Spec kSpec;
    LayerAsiaJourneyShopSuperDice() : LayerAsiaJourneyShop(kSpec) {}
    /// Adds the shop to parent under its name.
    static void open(engine::Node* parent);
};
