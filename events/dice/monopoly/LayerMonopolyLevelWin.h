#pragma once

// The monopoly's panel in the level-win popup's column: the won level's stars become tickets, and
// the 12-ticket bar (wrapping when it passes 12) and the dice badge show them.

#include "engine/Node.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
} // namespace engine

class LayerMonopolyLevelWin : public engine::Node {
public:
    static constexpr const char* kNodeName = "LayerMonopolyLevelWin";

    /// The panel for a level won with stars, or null while the monopoly does not run.
    static std::shared_ptr<engine::Node> create(int stars, int place);
    /// Loads the layout, credits the stars and starts the animation.
    void build(int stars);
    void applyLanguage();

    engine::LoadingBar* getBar() const { return bar_; }
    engine::Node* getMarker() const { return marker_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getTicketText() const { return ticketText_; }
    engine::Text* getBadgeText() const { return badgeText_; }

private:
    void showBadge(int tickets);

    engine::Text* title_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Text* ticketText_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeText_ = nullptr;
};
