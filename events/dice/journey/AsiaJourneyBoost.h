#pragma once

// The two boost widgets of the journey board are twins: an offer look, a running look with its
// countdown and a tip bubble. While neither boost runs they take turns every five minutes; a tap
// shows the tip of a running boost, or opens its shop.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class AsiaJourneyBoost : public engine::Node {
public:
    /// What tells the twins apart.
    struct Spec {
        const char* nodeName;
        int (*secondsLeft)();
        int (*otherSecondsLeft)();
        int tipRow;
        /// Shown while neither boost runs when the minute % 10 is at least 5 (else below 5).
        bool laterHalf;
        /// Adds its shop to parent.
        void (*openShop)(engine::Node* parent);
    };

    ~AsiaJourneyBoost() override;
    /// Binds the widget to node of the journey layer's layout and joins the layer under its name.
    void bindNode(engine::Node* node, engine::Node* holder);
    void refreshView();
    void onTick();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    engine::Node* getNode() const { return node_; }
    engine::Node* getTip() const { return tip_; }

protected:
    explicit AsiaJourneyBoost(const Spec& spec) : spec_(spec) {}

private:
    const Spec& spec_;
    engine::Node* node_ = nullptr;
    engine::Node* holder_ = nullptr;
    engine::Node* offer_ = nullptr;
    engine::Node* running_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Node* tip_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
