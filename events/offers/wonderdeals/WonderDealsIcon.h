#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class WonderDealsIcon : public NodeEventIcon {
public:
    static std::shared_ptr<WonderDealsIcon> create();
    WonderDealsIcon();
};
