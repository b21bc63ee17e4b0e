#pragma once

#include "engine/Node.h"

class LayerMagicPair : public engine::Layer {
public:
    static constexpr int kRunLength = 172800;
    // -1 until first read from "magicpair_run_endtime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
    /// Adds n to "magicpair_run_ticket" (default 30).
    static void addTickets(int n);
};
