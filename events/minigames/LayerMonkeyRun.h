#pragma once

#include "engine/Node.h"

class LayerMonkeyRun : public engine::Layer {
public:
    static constexpr int kRunLength = 172800;
    // -1 until first read from "monkey_run_endtime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
    /// Adds n to "monkey_run_ticket" (default 30).
    static void addTickets(int n);
};
