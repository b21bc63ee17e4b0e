#pragma once

// The lives counter of the home screen: the lives, the countdown to the next one or the time
// left of unlimited lives, and the badge of faster regeneration. A tap opens the lives popup,
// or the refill popup when no life is left.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemLives : public engine::Node {
public:
    /// The infinity sign: an 8 turned on its side.
    static constexpr const char* kInfinityText = "8";
    static constexpr float kInfinityRotation = 90.0f;

    static std::shared_ptr<ItemLives> create();
    bool init();
    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    void refreshView();
    void onTick() { refreshView(); }
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

private:
    engine::Node* holder_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Text* stateText_ = nullptr;
    engine::Text* countText_ = nullptr;
    engine::Node* speedBadge_ = nullptr;
};
