#pragma once

// The combo meter of the level HUD: each match raises it one level up to 10; when its bar has
// drained before the next match it falls back to level 1.

#include "engine/Node.h"

#include <memory>

class NodeComboMeter : public engine::Node {
public:
    static constexpr int kMaxLevel = 10;

    static std::shared_ptr<NodeComboMeter> create();

    /// Raises the combo for one match and restarts the drain; returns the new level (the coins
    /// of the match).
    int addMatch();
    /// Drains the bar from its value to 0 over the drain time, then falls back to level 1.
    void startDrain();

    int getLevel() const { return level; }
    float getDrainTime() const { return drainTime; }
    /// The bar's fill, 0..100.
    float getPercent() const { return percent; }

    void update(float dt) override;

private:
    int level = 1;
    float drainTime = 0.0f;
    float percent = 0.0f;
    // The fill runs 0.2 s before the drain starts.
    float fillLeft = 0.0f;
    float fillTarget = 0.0f;
    bool draining = false;
};
