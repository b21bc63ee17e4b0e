#pragma once

// The level HUD's counter of the treasure express tickets collected in the level.

#include "engine/Node.h"

class NodeExpressTicketCounter : public engine::Node {
public:
    /// Tickets collected in the running level; reset when a level starts.
    static int count;
};
