/*
 * Declares the layer whose static members carry the event's run state and the size of its stored
 * config.
 */
#pragma once

#include "engine/Node.h"

#include <cstddef>

class LayerAsiaJourney : public engine::Layer {
public:
    static constexpr std::size_t kConfigCount = 32;
    static constexpr int kRunLength = 432000;
    // -1 until first read from "asiajourney_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();
};
