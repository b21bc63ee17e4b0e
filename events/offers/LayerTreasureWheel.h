#pragma once

#include "engine/Node.h"

class LayerTreasureWheel : public engine::Layer {
public:
    static constexpr int kRunLength = 86400;
    // -1 until first read from "treasure_wheel_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();
};
