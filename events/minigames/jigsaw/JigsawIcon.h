#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class JigsawIcon : public NodeEventIcon {
public:
    static std::shared_ptr<JigsawIcon> create();
    JigsawIcon();
};
