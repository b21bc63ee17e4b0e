#pragma once

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

class LayerShellEvent : public PopupStandIn {
public:
    static constexpr int kRunLength = 259200;
    // -1 until first read from "shell_endTime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
    /// In the run's first 14 s, or running with at least 10 tickets; and more than 900 s since
    /// the last automatic opening.
    static bool shouldAutoShow();
    static void markShown();
};
