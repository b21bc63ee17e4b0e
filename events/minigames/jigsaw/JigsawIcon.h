#pragma once

// The jigsaw's home icon: shown while the event runs, with its countdown and a badge of the dice
// to roll (a full bar counting as one); a tap opens the event layer.

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Node;
class Text;
} // namespace engine

class JigsawIcon : public NodeEventIcon {
public:
    static std::shared_ptr<JigsawIcon> create();
    JigsawIcon();

    /// Adds the icon's layout into node, runs its timeline and binds the tap.
    void bindNode(engine::Node* node, engine::Node* holder);
    void refreshView() override;
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getBadgeText() const { return badgeText_; }
    engine::Text* getCountdownText() const { return countdownText_; }

protected:
    void onTap() override;

private:
    engine::Text* countdownText_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeText_ = nullptr;
};
