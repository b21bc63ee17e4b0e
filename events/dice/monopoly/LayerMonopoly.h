#pragma once

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

class LayerMonopoly : public PopupStandIn {
public:
    static constexpr int kRunLength = 432000;
    // -1 until first read from "monopoly_endTime".
    static int endTime;
    static int getLeftTime();
    static void reset();
    /// "monopoly_dice_count", default 3.
    static int getDiceCount();
    /// Adds n to the dice, not below 0.
    static void addDice(int n);
    /// In the run's first two days or so (259186 s or more left), or running with exactly 12
    /// tickets; and more than 720 s since the last automatic opening.
    static bool shouldAutoShow();
    static void markShown();
};
