#pragma once

// Layout files: a node tree in our JSON (see assets/README.md, "Layout and timeline files").
// A layout's timeline is read with loadTimeline (engine/Timeline.h) from the same file.

#include "engine/Node.h"

#include <memory>
#include <string>

namespace engine {

/// Nested layouts deeper than this are a broken file (they would be a cycle in practice).
inline constexpr int kMaxLayoutNesting = 16;

/// The node tree of a layout file; null when the file is missing (recorded) or malformed (a
/// "malformed" diagnostic naming the file and the fault). A nested layout that cannot be loaded
/// leaves a plain node in its place.
std::shared_ptr<Node> loadLayout(const std::string& path);

} // namespace engine
