#pragma once

#include "engine/Director.h"
#include "engine/Geometry.h"

namespace engine {

class Node;

/// Routes injected touches to the listeners of nodes.
class EventDispatcher {
public:
    /// Delivers one touch phase at a design point.
    void dispatch(TouchPhase phase, int id, Vec2 point);
    /// Drops every listener of a node (its removal for good).
    void removeListenersForTarget(Node* node);
    /// Drops every listener (a fresh engine).
    void clear();
};

} // namespace engine
