#include "events/dice/journey/LayerAsiaJourneyShopSuperDice.h"

#include "engine/Node.h"

const LayerAsiaJourneyShop::Traits LayerAsiaJourneyShopSuperDice::kTraits{7, 93};

void LayerAsiaJourneyShopSuperDice::open(engine::Node* parent) {
    if (parent) {
        parent->addChild(std::make_shared<LayerAsiaJourneyShopSuperDice>(), 0, kNodeName);
    }
}
