#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class MagicalSaleIcon : public NodeEventIcon {
public:
    static std::shared_ptr<MagicalSaleIcon> create();
    MagicalSaleIcon();
};
