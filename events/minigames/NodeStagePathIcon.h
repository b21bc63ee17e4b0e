#pragma once

// The home icon of an event played stage by stage (the magic pair, the monkey run): it shows
// while the event runs, with its countdown and, while the tickets pay for the current stage, a
// badge with the number of stages they pay.

#include "events/minigames/magicpair/LayerMagicPair.h"
#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class NodeStagePathIcon : public NodeEventIcon {
public:
    struct Rules {
        bool (*enoughTickets)();
        MagicPairPlayable (*playable)();
    };

    /// Loads the icon's layout into iconNode, then binds as every event icon does.
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getCountdown() const { return countdown_; }

protected:
    /// loopEnd: the icon's timeline loops 0..loopEnd; -1 leaves it on frame 0.
    NodeStagePathIcon(const char* name, Window window, int layoutEntry, int loopEnd, Rules rules)
        : NodeEventIcon(name, window), window_(window), layoutEntry_(layoutEntry),
          loopEnd_(loopEnd), rules_(rules) {}

private:
    Window window_;
    int layoutEntry_;
    int loopEnd_;
    Rules rules_;
    engine::Node* badge_ = nullptr;
    engine::Text* countdown_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
