#pragma once

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

class LayerDreamDash : public PopupStandIn {
public:
    static constexpr int kRunLength = 432000;
    // -1 until first read from "dream_endTime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
    /// Adds n to "dice_count" (default 3), not below 0, and posts "add_dice_num".
    static void addDice(int n);
    /// In the run's first 15 s, or running with exactly 12 tickets; and more than 1020 s since
    /// the last opening.
    static bool shouldAutoShow();
    /// The stage map until its guide was seen, the board after.
    static void openDreamDash();
    /// The board's opening is what the automatic opening waits from.
    void onEnter() override;
};
