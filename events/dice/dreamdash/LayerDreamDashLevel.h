#pragma once

// The dream dash's stage map; its first showing marks the stage-map guide as seen.

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

class LayerDreamDashLevel : public PopupStandIn {
public:
    void onEnter() override;
};
