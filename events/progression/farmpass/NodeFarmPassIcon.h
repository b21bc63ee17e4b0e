#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

// Shown above player level 35; redraws on "update_farm_pass_icon".
class NodeFarmPassIcon : public NodeEventIcon {
public:
    static constexpr int kMinLevel = 35;

    static std::shared_ptr<NodeFarmPassIcon> create();
    NodeFarmPassIcon();
    ~NodeFarmPassIcon() override;
    bool shouldShow() const override;

protected:
    void onTap() override;
};
