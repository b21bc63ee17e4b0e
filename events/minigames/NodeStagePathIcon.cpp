/*
 * Fills a home icon with its layout and timeline and keeps its countdown and badge current.
 * bindNode loads the parts, then hands over to NodeEventIcon; refreshView lets the base act first,
 * then updates the texts from window_ and rules_. If the layout does not load, the pointers stay
 * null and refreshView skips those parts.
 */
#include "events/minigames/NodeStagePathIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

void NodeStagePathIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    if (iconNode) {
        const std::string path = getEncString(layoutEntry_);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            countdown_ = textChild(layout->getChildByName("countdown"));
            badge_ = layout->getChildByName("badge");
            timeline_ = engine::loadTimeline(path);
            if (timeline_) {
                layout->runAction(timeline_);
                // Any negative loopEnd_ holds frame 0; a loopEnd_ of 60 would repeat frames 0 to
                // 60.
                if (loopEnd_ < 0) {
                    timeline_->gotoFrameAndPause(0);
                } else {
                    timeline_->gotoFrameAndPlay(0, loopEnd_, true);
                }
            }
        }
    }
    // Comes last, so countdown_ and badge_ are already set for any refresh from here on, and it
    // runs even when no layout was loaded.
    NodeEventIcon::bindNode(iconNode, holder);
}

void NodeStagePathIcon::refreshView() {
    NodeEventIcon::refreshView();
    if (countdown_) {
        setTextFitted(countdown_, formatCountdown(std::max(window_.leftTime(), 0)));
    }
    if (!badge_) {
        return;
    }
    const bool ready = rules_.enoughTickets();
    badge_->setVisible(ready);
    // The number is worked out only while the badge shows; a hidden badge keeps its old text until
    // the tickets suffice again.
    if (engine::Text* count = textChild(badge_); ready && count) {
        count->setString(std::to_string(static_cast<int>(rules_.playable().count)));
    }
}
