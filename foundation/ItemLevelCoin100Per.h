#pragma once

// The countdown of the level-coin boost on the home screen; hidden while no boost runs.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemLevelCoin100Per : public engine::Node {
public:
    static constexpr const char* kNodeName = "ItemLevelCoin100Per";
    static constexpr int kLoopEndFrame = 110;

    static std::shared_ptr<ItemLevelCoin100Per> create();
    bool init();
    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    void refreshView();
    void onTick() { refreshView(); }
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

private:
    engine::Node* root_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Text* text_ = nullptr;
};
