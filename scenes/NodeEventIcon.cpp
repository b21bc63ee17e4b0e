#include "scenes/NodeEventIcon.h"

#include "engine/Widgets.h"
#include "foundation/WidgetBinding.h"

namespace {
constexpr float kTickSeconds = 1.0f;
} // namespace

bool isInWindow(const NodeEventIcon::Window& window) {
    if (!window.leftTime) {
        return false;
    }
    const int left = window.leftTime();
    return left >= window.minLeft && left < window.maxLeft;
}

void NodeEventIcon::bindNode(engine::Node* iconNode, engine::Node* parent) {
    iconNode_ = iconNode;
    setName(name_);
    if (parent) {
        parent->addChild(shared_from_this());
    }
    hookTap();
    refreshView();
    schedule([this](float) { refreshView(); }, kTickSeconds, "event_icon_tick");
}

bool NodeEventIcon::shouldShow() const {
    return isInWindow(window_);
}

void NodeEventIcon::refreshView() {
    if (iconNode_) {
        iconNode_->setVisible(shouldShow());
    }
}

void NodeEventIcon::hookTap() {
    bindWidgetTouch(iconNode_, shared_from_this(),
                    [this](engine::Widget*, engine::TouchEventType type) {
                        if (type == engine::TouchEventType::Ended) {
                            onTap();
                        }
                    });
}
