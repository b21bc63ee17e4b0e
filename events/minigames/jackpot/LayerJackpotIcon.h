#pragma once

// The jackpot's home icon: shown while the event runs, with its countdown and the free drops;
// binding it turns five tickets into a free drop, a tap opens the jackpot scene.

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Node;
class Text;
} // namespace engine

class LayerJackpotIcon : public NodeEventIcon {
public:
    static std::shared_ptr<LayerJackpotIcon> create();
    LayerJackpotIcon();

    /// Adds the icon's layout into node, runs its timeline, converts five tickets and binds the
    /// tap.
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
