#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

// Starts the next rotating sale when one is due, and shows while a sale has 1 to 1800 s left.
class SalesIcon : public NodeEventIcon {
public:
    static std::shared_ptr<SalesIcon> create();
    SalesIcon();
    void refreshView() override;

protected:
    void onTap() override;
};
