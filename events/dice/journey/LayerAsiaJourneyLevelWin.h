#pragma once

// The journey's panel in the level-win popup's column: credits one ticket per star of the won
// level and animates the 12-ticket bar (wrapping when it passes 12) and the dice badge.

#include "engine/Node.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
} // namespace engine

class LayerAsiaJourneyLevelWin : public engine::Node {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyLevelWin";

    /// The panel for a level won with stars, or null while the journey does not run.
    static std::shared_ptr<engine::Node> create(int stars, int place);
    /// Loads the layout, credits the stars and starts the animation.
    void build(int stars);

    engine::LoadingBar* getBar() const { return bar_; }
    engine::Node* getMarker() const { return marker_; }
    engine::Node* getBadge() const { return badge_; }

private:
    void showBadge();

    engine::LoadingBar* bar_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Text* ticketText_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeText_ = nullptr;
};
