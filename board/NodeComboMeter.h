#pragma once

// The combo meter of the level HUD: each match raises it one level up to 10; when its bar has
// drained before the next match it falls back to level 1.

#include "engine/Node.h"

#include <array>
#include <memory>

namespace engine {
class ProgressTimer;
}

class NodeComboMeter : public engine::Node {
public:
    static constexpr int kMaxLevel = 10;

    static std::shared_ptr<NodeComboMeter> create();

    /// Builds the meter's look on its layout node at level 1; the node shows from player level
    /// 10 on.
    void bindNode(engine::Node* node, engine::Node* parent);
    /// Raises the combo for one match and restarts the drain; returns the new level (the coins
    /// of the match).
    int addMatch();
    /// Drains the bar from its value to 0 over the drain time, then falls back to level 1.
    void startDrain();

    int getLevel() const { return level; }
    float getDrainTime() const { return drainTime; }
    /// The bar's fill, 0..100.
    float getPercent() const { return percent; }
    engine::ProgressTimer* getBar() const { return bar.get(); }
    engine::Node* getNeedle() const { return needle.lock().get(); }
    /// The level text and mark of a level 1..10 (null when unbound).
    engine::Node* getLevelText(int lvl) const;
    engine::Node* getLevelMark(int lvl) const;

    void update(float dt) override;

private:
    void showOnlyLevel(int lvl);
    void popOut(int lvl, float seconds);
    void popIn(int lvl, bool settle);

    int level = 1;
    float drainTime = 0.0f;
    float percent = 0.0f;
    // The fill runs 0.2 s before the drain starts.
    float fillLeft = 0.0f;
    float fillTarget = 0.0f;
    bool draining = false;
    std::weak_ptr<engine::Node> node;
    std::weak_ptr<engine::Node> needle;
    std::shared_ptr<engine::ProgressTimer> bar;
    std::array<std::weak_ptr<engine::Node>, kMaxLevel> texts;
    std::array<std::weak_ptr<engine::Node>, kMaxLevel> marks;
};
