#pragma once

// The lose popup of the tile board.

class LayerLose {
public:
    /// The tile count of the level's deal.
    static int totalBubbleCount;
};
