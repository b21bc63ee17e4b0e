#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class MonkeyRunIcon : public NodeEventIcon {
public:
    static std::shared_ptr<MonkeyRunIcon> create();
    MonkeyRunIcon();
};
