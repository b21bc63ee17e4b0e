#pragma once

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

class LayerTreasureWheel : public PopupStandIn {
public:
    static constexpr int kRunLength = 86400;
    // -1 until first read from "treasure_wheel_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
    /// Stores whether the spin was bought; a purchase also counts one more bought spin.
    static void setBought(bool bought);
    /// Running and not shown by itself yet in this run.
    static bool shouldAutoShow();
    static void markShown();
};
