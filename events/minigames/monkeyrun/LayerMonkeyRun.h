#pragma once

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

class LayerMonkeyRun : public PopupStandIn {
public:
    static constexpr int kRunLength = 172800;
    // -1 until first read from "monkey_run_endtime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
    /// Adds n to "monkey_run_ticket" (default 30).
    static void addTickets(int n);
    /// Set by the run's quit path: the home scene opens the run again on arrival.
    static bool isRestart;
    static int getTickets();
    /// In the run's first 15 s, or running with the current stage's tickets; and more than
    /// 480 s since the main screen last opened.
    static bool shouldAutoShow();
    /// The main screen's opening is what the automatic opening waits from.
    void onEnter() override;
};
