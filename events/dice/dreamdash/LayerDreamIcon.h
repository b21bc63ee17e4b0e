#pragma once

// The dream dash's icon on the home scene: shown while the event runs, with the time left and
// the dice held (tickets counted as the dice they will become); a tap opens the event.

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class LayerDreamIcon : public NodeEventIcon {
public:
    static std::shared_ptr<LayerDreamIcon> create();
    LayerDreamIcon();

    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;
    engine::Text* getCountdown() const { return countdown_; }
    engine::Node* getDiceBadge() const { return badge_; }

protected:
    void onTap() override;

private:
    engine::Text* countdown_ = nullptr;
    engine::Node* badge_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
