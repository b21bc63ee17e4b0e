#pragma once

// The building screen's reward countdown: the time left of the hour in which finishing the
// building pays its three rewards, with a tip that shows them. Hidden once the hour is over.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class NodeAsiaJourneyBuildCountdown : public engine::Node {
public:
    static std::shared_ptr<NodeAsiaJourneyBuildCountdown> create() {
        return std::make_shared<NodeAsiaJourneyBuildCountdown>();
    }
    /// Binds to the reward-timer node of screen's layout and joins screen under its name.
    void bindNode(engine::Node* node, engine::Node* screen);
    void onTick();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    engine::Node* getTip() const { return tip_; }
    engine::Timeline* getTimeline() const { return timeline_.get(); }

private:
    engine::Node* node_ = nullptr;
    engine::Text* text_ = nullptr;
    engine::Node* tip_ = nullptr;
    engine::Text* tipText_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
