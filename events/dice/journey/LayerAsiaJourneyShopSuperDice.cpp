/*
 * Supplies the shared dice shop with its super-dice values and adds it to a non-null parent.
 */
#include "events/dice/journey/LayerAsiaJourneyShopSuperDice.h"

#include "engine/Node.h"

// Description row 7; messages 93 to 95.
const LayerAsiaJourneyShop::Spec LayerAsiaJourneyShopSuperDice::kSpec{7, 93};

void LayerAsiaJourneyShopSuperDice::open(engine::Node* parent) {
    if (parent) {
        parent->addChild(std::make_shared<LayerAsiaJourneyShopSuperDice>(), 0, kNodeName);
    }
}
