#include "events/dice/journey/AsiaJourneyExtraCoins.h"

void AsiaJourneyExtraCoins::bindNode(engine::Node* node, engine::Node* holder) {
    node_ = node;
    if (holder) {
        holder->addChild(shared_from_this(), 0, kNodeName);
    }
}
