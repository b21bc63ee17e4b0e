#pragma once

#include "engine/Node.h"

class LayerWishWheel : public engine::Layer {
public:
    static constexpr int kRunLength = 86400;
    // -1 until first read from "wish_wheel_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();
};
