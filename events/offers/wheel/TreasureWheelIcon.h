#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class TreasureWheelIcon : public NodeEventIcon {
public:
    static std::shared_ptr<TreasureWheelIcon> create();
    TreasureWheelIcon();
};
