#pragma once

// The lives model every caller goes through: at most five lives, one regenerated per period
// while fewer remain, and a timed state of unlimited lives. Every operation reads and writes the
// store at once; nothing is kept in memory.

#include "engine/Node.h"

class LayerLives : public engine::Layer {
public:
    static constexpr int kMaxLives = 5;
    static constexpr int kBasePeriodSeconds = 1800;

    static int getLives();
    /// Stores n clamped to 0..5; a drop that leaves exactly 4 starts the regeneration period.
    static void setLives(int n);
    /// Credits the lives regenerated so far; the seconds to the next life, or -1 for no countdown.
    static int updateRegeneration();
    /// Seconds per regenerated life, shortened by the regeneration percent of the inventory.
    static int regenerationPeriod();
    static bool isUnlimited();
    static int getUnlimitedLeftTime();
    /// Extends unlimited lives by seconds (from now when they have run out) and fills the lives.
    static void addUnlimitedTime(int seconds);
};
