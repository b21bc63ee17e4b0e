#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

// Shows while the wish wheel runs, with its countdown; from 10 tickets on a badge with the spins
// they buy and its looping timeline. A tap opens the wheel.
class WishWheelIcon : public NodeEventIcon {
public:
    static std::shared_ptr<WishWheelIcon> create();
    WishWheelIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getCountdown() const { return countdown_; }
    engine::Node* getTextLabel() const { return textLabel_; }
    engine::Node* getPictureLabel() const { return pictureLabel_; }
    engine::Timeline* getTimeline() const { return timeline_.get(); }

protected:
    void onTap() override;

private:
    engine::Node* badge_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Node* textLabel_ = nullptr;
    engine::Node* pictureLabel_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
