#pragma once

// The level HUD's counter of the magic pair tickets collected in the level.

#include "engine/Node.h"

class ItemMagicPairTicket : public engine::Node {
public:
    /// Tickets collected in the running level; reset when a level starts.
    static int count;
};
