#pragma once

// The villa map over the home scene: the five villas to pick from.

#include "engine/Node.h"

#include <memory>

class GameVillaView : public engine::Layer {
public:
    static std::shared_ptr<GameVillaView> create();
};
