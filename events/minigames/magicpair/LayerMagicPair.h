#pragma once

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

#include <array>

class LayerMagicPair : public PopupStandIn {
public:
    static constexpr int kRunLength = 172800;
    // -1 until first read from "magicpair_run_endtime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
    /// Adds n to "magicpair_run_ticket" (default 30).
    static void addTickets(int n);
    /// Tickets a stage costs, stages 1..8; above 8 a stage costs the last.
    static constexpr std::array<int, 8> stageCosts{30, 32, 34, 36, 36, 38, 38, 38};
    static int stageCost(int stage);
    static int getTickets();
    /// In the run's first 15 s, or running with the current stage's tickets; and more than
    /// 900 s since the last automatic opening.
    static bool shouldAutoShow();
    static void markShown();
};
