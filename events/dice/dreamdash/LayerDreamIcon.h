#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class LayerDreamIcon : public NodeEventIcon {
public:
    static std::shared_ptr<LayerDreamIcon> create();
    LayerDreamIcon();
};
