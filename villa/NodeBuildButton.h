#pragma once

// The home scene's build button while the build area shows: the current area's progress.

#include "engine/Node.h"

#include <memory>

class NodeBuildButton : public engine::Node {
public:
    static constexpr const char* kNodeName = "NodeBuildButton";

    static std::shared_ptr<NodeBuildButton> create();
    /// Adds the widget to scene under kNodeName (replacing an earlier one) and draws it.
    void bindNode(engine::Node* layoutRoot, engine::Node* scene);
    void refreshView();
    engine::Node* getLayoutRoot() const { return root_; }

private:
    engine::Node* root_ = nullptr;
};
