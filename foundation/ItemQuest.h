#pragma once

#include <string>

// The tile quest: collect matched tiles of one kind on the board.

class ItemQuest {
public:
    /// Tiles of the quest's kind collected on the board and not yet counted (may go negative).
    static int tempCount;
    /// The stored quest kind 0..3, -1 before the first quest.
    static int getType();
    /// The quest runs from player level 20.
    static bool isUnlocked();
    /// The sprite frame of the quest's tile kind; empty before the first quest.
    static std::string getTileFrameName();
};
