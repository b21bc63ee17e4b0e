#pragma once

// The level HUD's counter of the merge tickets collected in the level.

#include "engine/Node.h"

class NodeMergeTicketCounter : public engine::Node {
public:
    /// Tickets collected in the running level; reset when a level starts.
    static int count;
};
