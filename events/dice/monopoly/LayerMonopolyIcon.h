#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class LayerMonopolyIcon : public NodeEventIcon {
public:
    static std::shared_ptr<LayerMonopolyIcon> create();
    LayerMonopolyIcon();
};
