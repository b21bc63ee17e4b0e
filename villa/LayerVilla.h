#pragma once

// The home-decoration view; its star balance pays for the furniture.

#include "engine/Node.h"

class LayerVilla : public engine::Layer {
public:
    static constexpr const char* kStarsKey = "top_star_num";

    static int getStars();
    static void setStars(int stars);
};
