#pragma once

// The chest after every second stage of the magic pair path and of the monkey run. Its rewards
// (their draws included) are held as a pending credit with the stored stage, owned by the screen;
// the popup opens later and only shows and flies them, so a screen closed in between pays them
// from its cleanup and a killed process is paid at the next launch.

#include "scenes/PendingReward.h"

#include <vector>

namespace engine {
class Node;
}

class StageChest {
public:
    /// Draws the chest of a won even stage (2, 4, 6 or 8) and holds it under owner; call inside
    /// the store batch that stores the stage. Nothing for other stages.
    void hold(engine::Node* owner, int stage);
    /// Hands what is held to the stage's chest popup, added to parent, in one batch: two rewards
    /// for stages 2 to 6, three for stage 8.
    void open(engine::Node* parent, int stage);
    bool isHeld() const { return !rewards_.empty(); }

private:
    std::vector<PendingReward> rewards_;
};
