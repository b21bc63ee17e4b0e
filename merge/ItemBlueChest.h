#pragma once

// The merge board's chest button and the stored counts of its three chest kinds.

#include "engine/Node.h"

class ItemBlueChest : public engine::Node {
public:
    static constexpr int kKindCount = 3;
    static constexpr const char* kChangedNotice = "merge_chest_changed";

    /// "merge_chest_count<kind>": 2 for kind 0 and 0 otherwise by default; 0 for another kind.
    static int chestCount(int kind);
    /// Adds delta chests of kind (never below 0) and posts "merge_chest_changed".
    static void addChests(int delta, int kind);
    /// The stored merge tickets, "merge_ticket".
    static int getTickets();
};
