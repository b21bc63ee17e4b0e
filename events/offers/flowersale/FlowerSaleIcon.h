#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

// Shows while the flower sale runs, with its countdown; a tap opens the sale popup.
class FlowerSaleIcon : public NodeEventIcon {
public:
    static std::shared_ptr<FlowerSaleIcon> create();
    FlowerSaleIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;

protected:
    void onTap() override;
};
