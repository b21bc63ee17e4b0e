#pragma once

// The dream dash's stage map; its first showing marks the stage-map guide as seen.

#include "engine/Node.h"

class LayerDreamDashLevel : public engine::Layer {
public:
    void onEnter() override;
};
