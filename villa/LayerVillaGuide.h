#pragma once

// The one-time guide over the villa view that walks the player through the first purchase.

#include "engine/Node.h"

#include <memory>

class LayerVillaGuide : public engine::Layer {
public:
    static std::shared_ptr<LayerVillaGuide> create();
    /// Shows guide step 1, 3 or another.
    void show(int step);
    int getStep() const { return step_; }

private:
    int step_ = 0;
};
