#pragma once

#include "engine/Node.h"

#include <cstddef>

class LayerJigsaw : public engine::Layer {
public:
    static constexpr std::size_t kConfigCount = 21;
    static constexpr std::size_t kDiceEntry = 1;
    static constexpr std::size_t kGuideStepEntry = 20;
    static constexpr int kRunLength = 86400;
    // -1 until first read from "jigsaw_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();
    static int getGuideStep();
    static void setGuideStep(int step);

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
};
