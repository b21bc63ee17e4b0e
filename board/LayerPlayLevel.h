#pragma once

// The level-start popup: the pre-level boosters the player chose for the next level.

#include <array>

class LayerPlayLevel {
public:
    /// Chosen pre-level boosters: [0] lightning, [1] hint tiles, [2] rocket tiles, [3] bucket
    /// tiles.
    static std::array<bool, 4> isSelect;
    /// The pre-level booster (3..6) won from the level-start video, -1 for none.
    static int videoFinalBooster;
};
