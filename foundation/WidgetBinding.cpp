#include "foundation/WidgetBinding.h"

#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Timeline.h"
#include "foundation/PlatformServices.h"

engine::Node* childByEntry(engine::Node* parent, int entry) {
    return parent ? parent->getChildByName(getEncString(entry)) : nullptr;
}

engine::Text* textChild(engine::Node* parent) {
    return parent ? parent->getChildByName<engine::Text>("Text") : nullptr;
}

engine::Node* tagged(engine::Node* node, int tag) {
    if (node) {
        node->setTag(tag);
    }
    return node;
}

std::shared_ptr<engine::Timeline> runLayoutTimeline(engine::Node* root, int entry, int frame) {
    if (!root) {
        return nullptr;
    }
    std::shared_ptr<engine::Timeline> timeline = engine::loadTimeline(getEncString(entry));
    if (!timeline) {
        return nullptr;
    }
    root->runAction(timeline);
    timeline->gotoFrameAndPause(frame);
    return timeline;
}

void bindWidgetTouch(engine::Node* button, const std::shared_ptr<engine::Node>& owner,
                     std::function<void(engine::Widget*, engine::TouchEventType)> handler) {
    auto* widget = dynamic_cast<engine::Widget*>(button);
    if (!widget) {
        return;
    }
    std::weak_ptr<engine::Node> weak = owner;
    widget->addTouchEventListener(
        [weak, handler = std::move(handler)](engine::Widget* w, engine::TouchEventType type) {
            if (weak.lock()) {
                handler(w, type);
            }
        });
}
