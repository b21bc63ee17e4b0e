#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class WishWheelIcon : public NodeEventIcon {
public:
    static std::shared_ptr<WishWheelIcon> create();
    WishWheelIcon();
};
