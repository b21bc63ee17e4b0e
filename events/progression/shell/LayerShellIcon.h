#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class LayerShellIcon : public NodeEventIcon {
public:
    static std::shared_ptr<LayerShellIcon> create();
    LayerShellIcon();
};
