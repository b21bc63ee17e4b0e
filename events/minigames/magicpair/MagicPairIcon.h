#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class MagicPairIcon : public NodeEventIcon {
public:
    static std::shared_ptr<MagicPairIcon> create();
    MagicPairIcon();
};
