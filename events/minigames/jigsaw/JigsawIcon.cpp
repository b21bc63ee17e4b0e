/*
 * Shows the jigsaw event on the home screen and opens its layer on a tap. bindNode() loads the
 * layout and keeps pointers to its text and badge; refreshView() fills them from the state
 * LayerJigsaw holds in statics. Nodes the layout lacks stay null and are skipped.
 */
#include "events/minigames/jigsaw/JigsawIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kIconLayoutEntry = 3382;
constexpr int kCountdownEntry = 3356;
constexpr int kBadgeEntry = 3384;
} // namespace

std::shared_ptr<JigsawIcon> JigsawIcon::create() {
    return std::make_shared<JigsawIcon>();
}

// The gate takes the time left with the bounds 1 and kRunLength + 1, so an event with 0 seconds
// left falls outside.
JigsawIcon::JigsawIcon()
    : NodeEventIcon("JigsawIcon", {&LayerJigsaw::getLeftTime, 1, LayerJigsaw::kRunLength + 1}) {}

void JigsawIcon::bindNode(engine::Node* node, engine::Node* holder) {
    if (node) {
        if (auto layout = engine::loadLayout(getEncString(kIconLayoutEntry))) {
            node->addChild(layout);
            countdownText_ = textChild(childByEntry(layout.get(), kCountdownEntry));
            badge_ = childByEntry(layout.get(), kBadgeEntry);
            badgeText_ = textChild(badge_);
            if (auto timeline = engine::loadTimeline(getEncString(kIconLayoutEntry))) {
                layout->runAction(timeline);
                timeline->gotoFrameAndPlay(0, false);
            }
        }
    }
    NodeEventIcon::bindNode(node, holder);
    // The pressed look, then the tap on release; no click sound.
    bindWidgetTouch(node, shared_from_this(), [this](engine::Widget* w, engine::TouchEventType t) {
        applyButtonPressLook(w, t);
        if (t == engine::TouchEventType::Ended) {
            onTap();
        }
    });
}

void JigsawIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int left = LayerJigsaw::getLeftTime();
    if (countdownText_ && left > 0) {
        setTextFitted(countdownText_, formatCountdown(left));
    }
    // Must come before the count: jigsawBadgeCount() indexes the vector unchecked, and it is empty
    // until first loaded. 3 dice and 25 tickets give 3 + 2 = 5.
    LayerJigsaw::loadConfigs();
    const int count = jigsawBadgeCount(LayerJigsaw::configs);
    if (badge_) {
        badge_->setVisible(LayerJigsaw::getTickets() >= kJigsawTicketsPerBar ||
                           LayerJigsaw::getDice() >= 1);
    }
    if (badgeText_) {
        badgeText_->setString(std::to_string(count));
    }
}

void JigsawIcon::onTap() {
    engine::Node* parent = getParent();
    const std::string name = getEncString(LayerJigsaw::kNodeNameEntry);
    // The layer is added under this same name, so a second tap finds it and opens nothing.
    if (!parent || parent->getChildByName(name)) {
        return;
    }
    parent->addChild(LayerJigsaw::create(), 0, name);
}
