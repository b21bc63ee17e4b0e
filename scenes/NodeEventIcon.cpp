/*
 * Shows or hides a layout node by the time left of its event. bindNode ties the icon to the node
 * and the parent, hooks the tap, and redraws at once and then every second; the redraw asks
 * shouldShow, which by default tests the window. addIconLayout has to run before showCountdown has
 * a text to write to.
 */
#include "scenes/NodeEventIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

namespace {
constexpr float kTickSeconds = 1.0f;
} // namespace

// A window of minLeft 1 and maxLeft 100 holds 1 to 99 seconds; without a leftTime function it
// holds nothing.
bool isInWindow(const NodeEventIcon::Window& window) {
    if (!window.leftTime) {
        return false;
    }
    const int left = window.leftTime();
    return left >= window.minLeft && left < window.maxLeft;
}

// The icon must already be owned by a shared_ptr, as shared_from_this is used here and in hookTap.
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
                    [this](engine::Widget* pressed, engine::TouchEventType type) {
                        applyButtonPressLook(pressed, type);
                        if (type == engine::TouchEventType::Ended) {
                            onTap();
                        }
                    });
}

engine::Node* NodeEventIcon::addIconLayout(engine::Node* iconNode, int layoutEntry) {
    const std::string path = getEncString(layoutEntry);
    std::shared_ptr<engine::Node> layout = iconNode ? engine::loadLayout(path) : nullptr;
    if (!layout) {
        return nullptr;
    }
    iconNode->addChild(layout);
    iconTimeline_ = engine::loadTimeline(path);
    if (iconTimeline_) {
        layout->runAction(iconTimeline_);
        iconTimeline_->gotoFrameAndPause(0);
    }
    countdown_ = textChild(layout->getChildByName("countdown"));
    // The icon node keeps the layout alive; the pointer returned does not own it.
    return layout.get();
}

// At 0 or below the last text stays as it was.
void NodeEventIcon::showCountdown(int secondsLeft) {
    if (secondsLeft > 0) {
        setTextFitted(countdown_, formatCountdown(secondsLeft));
    }
}
