#pragma once

// The villa button of the home screen: opens the villa view.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemVillaButton : public engine::Node {
public:
    static std::shared_ptr<ItemVillaButton> create();
    bool init();
    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

private:
    std::shared_ptr<engine::Timeline> timeline_;
};
