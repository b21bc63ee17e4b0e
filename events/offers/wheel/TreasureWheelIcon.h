#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

// Shows while the treasure wheel runs, with its countdown, and asks the home scene for the wheel.
class TreasureWheelIcon : public NodeEventIcon {
public:
    static std::shared_ptr<TreasureWheelIcon> create();
    TreasureWheelIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;

protected:
    void onTap() override;

private:
    engine::Text* countdown_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
