#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class FlowerSaleIcon : public NodeEventIcon {
public:
    static std::shared_ptr<FlowerSaleIcon> create();
    FlowerSaleIcon();
};
