#pragma once

// The journey task's icon on the board and the building screen: the task's progress, a blinking
// mark once it has expired, and a pop of its bubbles when it is done. It opens the task popup.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
class Timeline;
} // namespace engine

class AsiaJourneyTaskIcon : public engine::Node {
public:
    static constexpr const char* kNodeName = "AsiaJourneyTaskIcon";
    /// Seconds between two pops of a done task's bubbles.
    static constexpr int kPopGap = 61;
    static std::shared_ptr<AsiaJourneyTaskIcon> create() {
        return std::make_shared<AsiaJourneyTaskIcon>();
    }
    ~AsiaJourneyTaskIcon() override;
    /// Binds the icon to node of holder's layout and joins holder under its name.
    void bindNode(engine::Node* node, engine::Node* holder);
    void refreshView();
    void onTaskChanged();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    engine::Node* getNode() const { return node_; }
    engine::Node* getBubble(int i) const { return bubbles_[i == 0 ? 0 : 1]; }
    int lastPopTime = 0;

private:
    void popBubbles(float delay, float scale, float stay);

    engine::Node* node_ = nullptr;
    engine::Node* holder_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progress_ = nullptr;
    engine::Node* expired_ = nullptr;
    engine::Node* alert_ = nullptr;
    engine::Node* bubbles_[2] = {nullptr, nullptr};
    std::shared_ptr<engine::Timeline> timeline_;
};
