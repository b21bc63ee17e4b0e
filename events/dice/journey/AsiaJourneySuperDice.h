#pragma once

// The super-dice boost widget on the journey board (filled in with the boosts and shops).

#include "engine/Node.h"

#include <memory>

class AsiaJourneySuperDice : public engine::Node {
public:
    static constexpr const char* kNodeName = "AsiaJourneySuperDice";
    static std::shared_ptr<AsiaJourneySuperDice> create() {
        return std::make_shared<AsiaJourneySuperDice>();
    }
    /// Keeps the node and joins holder under its name.
    void bindNode(engine::Node* node, engine::Node* holder);
    engine::Node* getNode() const { return node_; }

private:
    engine::Node* node_ = nullptr;
};
