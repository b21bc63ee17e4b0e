#pragma once

#include "engine/Node.h"

#include <cstddef>

class LayerTreasureExpress : public engine::Layer {
public:
    static constexpr std::size_t kConfigCount = 9;
    static constexpr int kRunLength = 86400;
    // -1 until first read from "treasure_express_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
};
