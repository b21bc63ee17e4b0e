#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

// Shows while the magic pair runs, with its countdown and, once the current stage is paid for,
// a badge with the number of stages the tickets pay. A tap opens the event screen.
class MagicPairIcon : public NodeEventIcon {
public:
    static std::shared_ptr<MagicPairIcon> create();
    MagicPairIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getCountdown() const { return countdown_; }

protected:
    void onTap() override;

private:
    engine::Node* badge_ = nullptr;
    engine::Text* countdown_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
