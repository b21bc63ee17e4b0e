#pragma once

// The journey's home icon: shown while the event runs, with its countdown and the dice the player
// can roll; a tap opens the board.

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Node;
class Text;
class Timeline;
} // namespace engine

class AsiaJourneyIcon : public NodeEventIcon {
public:
    static std::shared_ptr<AsiaJourneyIcon> create();
    AsiaJourneyIcon();

    /// Adds the icon's own layout into node, runs its timeline and binds the tap.
    void bindNode(engine::Node* node, engine::Node* holder);
    void refreshView() override;
    engine::Node* getDiceBadge() const { return diceBadge_; }
    engine::Timeline* getTimeline() const { return timeline_.get(); }

protected:
    void onTap() override;

private:
    engine::Text* countdownText_ = nullptr;
    engine::Node* diceBadge_ = nullptr;
    engine::Text* diceText_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
