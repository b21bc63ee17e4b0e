#pragma once

// The merge mode's root layer and its season clock.

class SceneMerge {
public:
    /// Seconds left in the running season, -1 while none runs or below player level 23.
    static int getLeftTime();
};
