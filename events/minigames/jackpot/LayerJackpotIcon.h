#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class LayerJackpotIcon : public NodeEventIcon {
public:
    static std::shared_ptr<LayerJackpotIcon> create();
    LayerJackpotIcon();
};
