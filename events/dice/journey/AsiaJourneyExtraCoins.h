#pragma once

// The extra-coins boost widget on the journey board (filled in with the boosts and shops).

#include "engine/Node.h"

#include <memory>

class AsiaJourneyExtraCoins : public engine::Node {
public:
    static constexpr const char* kNodeName = "AsiaJourneyExtraCoins";
    static std::shared_ptr<AsiaJourneyExtraCoins> create() {
        return std::make_shared<AsiaJourneyExtraCoins>();
    }
    /// Keeps the node and joins holder under its name.
    void bindNode(engine::Node* node, engine::Node* holder);
    engine::Node* getNode() const { return node_; }

private:
    engine::Node* node_ = nullptr;
};
