#pragma once

// The shell floors' home icon: the event's countdown and a badge while a free run is ready; a
// tap opens the tower.

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class LayerShellIcon : public NodeEventIcon {
public:
    static std::shared_ptr<LayerShellIcon> create();
    LayerShellIcon();

    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;
    engine::Text* getCountdown() const { return countdown_; }
    engine::Node* getBadge() const { return badge_; }

protected:
    void onTap() override;

private:
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Text* countdown_ = nullptr;
    engine::Node* badge_ = nullptr;
};
