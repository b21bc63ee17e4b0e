#pragma once

// The journey task's icon on the board and the building screen (filled in with the task popups).

#include "engine/Node.h"

#include <memory>

class AsiaJourneyTaskIcon : public engine::Node {
public:
    static constexpr const char* kNodeName = "AsiaJourneyTaskIcon";
    static std::shared_ptr<AsiaJourneyTaskIcon> create() {
        return std::make_shared<AsiaJourneyTaskIcon>();
    }
    /// Keeps the node and joins holder under its name.
    void bindNode(engine::Node* node, engine::Node* holder);
    engine::Node* getNode() const { return node_; }

private:
    engine::Node* node_ = nullptr;
};
