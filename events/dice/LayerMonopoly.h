#pragma once

#include "engine/Node.h"

class LayerMonopoly : public engine::Layer {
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
};
