#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class TreasureExpressIcon : public NodeEventIcon {
public:
    static std::shared_ptr<TreasureExpressIcon> create();
    TreasureExpressIcon();
};
