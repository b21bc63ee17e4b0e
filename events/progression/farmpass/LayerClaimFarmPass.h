#pragma once

// The end-of-pass popup that claims what the finished farm pass still holds.

#include "engine/Node.h"

#include <memory>

class LayerClaimFarmPass : public engine::Layer {
public:
    static std::shared_ptr<LayerClaimFarmPass> create();
};
