#pragma once

#include "engine/Node.h"

class LayerDreamDash : public engine::Layer {
public:
    static constexpr int kRunLength = 432000;
    // -1 until first read from "dream_endTime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
};
