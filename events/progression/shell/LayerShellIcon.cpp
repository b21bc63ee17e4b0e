/*
 * Puts the shell event's button on the home screen, keeps its countdown and badge current and
 * opens the tower on a tap. bindNode() loads the layout and stores the child pointers that
 * refreshView() later writes to. If the layout fails to load, those pointers stay null and
 * refreshes skip them.
 */
#include "events/progression/shell/LayerShellIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {
constexpr int kIconLayoutEntry = 3558;
} // namespace

std::shared_ptr<LayerShellIcon> LayerShellIcon::create() {
    return std::make_shared<LayerShellIcon>();
}

LayerShellIcon::LayerShellIcon()
    : NodeEventIcon("LayerShellIcon",
                    {&LayerShellEvent::getLeftTime, 1, LayerShellEvent::kRunLength + 1}) {}

// The touch binding uses shared_from_this(), so the icon must already be owned by a shared_ptr, as
// create() ensures. The base binding runs even when the layout is missing.
void LayerShellIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            engine::Node* button = layout->getChildByName("btn");
            bindWidgetTouch(button, shared_from_this(),
                            [this](engine::Widget* pressed, engine::TouchEventType type) {
                                applyButtonPressLook(pressed, type);
                                if (type == engine::TouchEventType::Ended) {
                                    onTap();
                                }
                            });
            countdown_ = button ? textChild(button->getChildByName("countdown")) : nullptr;
            badge_ = button ? button->getChildByName("badge") : nullptr;
            timeline_ = engine::loadTimeline(path);
            if (timeline_) {
                layout->runAction(timeline_);
                // Holds the layout on its first frame; nothing here plays it further.
                timeline_->gotoFrameAndPause(0);
            }
        }
    }
    NodeEventIcon::bindNode(iconNode, holder);
}

void LayerShellIcon::refreshView() {
    NodeEventIcon::refreshView();
    if (badge_) {
        // The stored count, not the capped one: a free run is ready.
        badge_->setVisible(getStoredInt("shell_ticket", 10) > 9);
    }
    if (countdown_) {
        // Once shouldShow() turns false the countdown is formatted from 0.
        setTextFitted(countdown_,
                      formatCountdown(shouldShow() ? LayerShellEvent::getLeftTime() : 0));
    }
}

void LayerShellIcon::onTap() {
    playSound(PopupBase::kClickSound);
    // The screen becomes a sibling of the icon, and each tap builds a new one. An icon without a
    // parent only plays the sound.
    if (engine::Node* holder = getParent()) {
        holder->addChild(std::make_shared<LayerShellEvent>(), 1);
    }
}
