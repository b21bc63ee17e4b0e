#pragma once

// The magic pair event's stored state and rules. The event screen itself is still the stand-in.

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

#include <array>

/// What the owned tickets pay for from the current stage on: the stages paid, the tickets left
/// over and the cost of the first stage they do not cover.
struct MagicPairPlayable {
    float count = 0.0f;
    float left = 0.0f;
    float nextCost = 0.0f;
};

class LayerMagicPair : public PopupStandIn {
public:
    static constexpr int kRunLength = 172800;
    static constexpr int kStages = 8;
    // -1 until first read from "magicpair_run_endtime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
    /// Tickets a stage costs, stages 1..8; a stage outside 1..8 costs 38.
    static constexpr std::array<int, kStages> stageCosts{30, 32, 34, 36, 36, 38, 38, 38};
    static int stageCost(int stage);
    /// Owned tickets; a stored negative value reads as 0.
    static int getTickets();
    /// Adds n to the owned tickets; a stored negative value counts as 0.
    static void addTickets(int n);
    static int getLevel();
    static int getLevelCost();
    static bool hasEnoughTickets();
    static MagicPairPlayable getPlayableLevels();
    /// The current stage was won and the event screen has not shown the win yet.
    static bool isLevelFinished();
    static void setLevelFinished(bool finished);
    /// In the run's first 14 s, or running with the current stage's tickets; and more than
    /// 900 s since the last automatic opening.
    static bool shouldAutoShow();
    static void markShown();

    /// Redraws the path from the stored stage.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
};

/// The playable stages for t tickets from stage s on (the rule behind getPlayableLevels).
MagicPairPlayable magicPairPlayableLevels(int tickets, int stage);
