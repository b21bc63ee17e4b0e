#pragma once

#include "engine/Node.h"

class LayerWishWheel : public engine::Layer {
public:
    static constexpr int kRunLength = 86400;
    // -1 until first read from "wish_wheel_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
};
