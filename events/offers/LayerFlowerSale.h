/*
 * Keeps the flower sale's end time, run length and config size static, so callers need no layer
 * object.
 */
#pragma once

#include "engine/Node.h"

#include <cstddef>

class LayerFlowerSale : public engine::Layer {
public:
    static constexpr std::size_t kConfigCount = 13;
    static constexpr int kRunLength = 86400;
    // -1 until first read from "flower_sale_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();
};
