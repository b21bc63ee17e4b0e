#pragma once

// What the home and level widgets share when they bind to a node of a loaded layout: lookups by
// string-table entry, the layout's timeline standing on a frame, and button wiring that stops
// once the widget is gone.

#include "engine/Widgets.h"

#include <functional>
#include <memory>

namespace engine {
class Node;
class Timeline;
} // namespace engine

/// The child of parent named by string-table entry; null when parent is null or has none.
engine::Node* childByEntry(engine::Node* parent, int entry);
/// The "Text" child of parent, or null.
engine::Text* textChild(engine::Node* parent);
/// Gives node the tag (when it exists) and hands it back, for wiring buttons by tag.
engine::Node* tagged(engine::Node* node, int tag);
/// The timeline of the layout named by entry, run on root and standing on frame; null when
/// either is missing.
std::shared_ptr<engine::Timeline> runLayoutTimeline(engine::Node* root, int entry, int frame = 0);
/// Sends every touch phase of button (when it is a widget) to handler while owner lives.
void bindWidgetTouch(engine::Node* button, const std::shared_ptr<engine::Node>& owner,
                     std::function<void(engine::Widget*, engine::TouchEventType)> handler);
