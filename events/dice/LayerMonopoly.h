#pragma once

#include "engine/Node.h"

class LayerMonopoly : public engine::Layer {
public:
    static constexpr int kRunLength = 432000;
    // -1 until first read from "monopoly_endTime".
    static int endTime;
    static int getLeftTime();
    static void reset();
};
