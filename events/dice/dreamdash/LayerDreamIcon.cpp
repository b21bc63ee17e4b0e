/*
 * Shows the event's countdown and dice count on its home icon and opens the event on a tap.
 * bindNode loads the layout into the icon node and keeps its label and badge, which refreshView
 * then fills from the event's static getters. The icon stores no event state of its own.
 */
#include "events/dice/dreamdash/LayerDreamIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/DreamDashRules.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kIconLayoutEntry = 3563;
} // namespace

std::shared_ptr<LayerDreamIcon> LayerDreamIcon::create() {
    return std::make_shared<LayerDreamIcon>();
}

LayerDreamIcon::LayerDreamIcon()
    : NodeEventIcon("LayerDreamIcon",
                    {&LayerDreamDash::getLeftTime, 1, LayerDreamDash::kRunLength + 1}) {}

void LayerDreamIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            countdown_ = layout->getChildByName<engine::Text>("countdown");
            badge_ = layout->getChildByName("dice_badge");
            timeline_ = engine::loadTimeline(path);
            if (timeline_) {
                layout->runAction(timeline_);
                // The timeline is held on its first frame and is not played here.
                timeline_->gotoFrameAndPause(0);
            }
        }
    }
    // Comes last, so a refresh that follows the base's binding already finds the label and the
    // badge. It also runs without an icon node.
    NodeEventIcon::bindNode(iconNode, holder);
}

void LayerDreamIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int dice =
        dreamDashDiceShown(LayerDreamDash::getDiceCount(), LayerDreamDash::getTickets());
    if (badge_) {
        badge_->setVisible(dice > 0);
        setTextFitted(textChild(badge_), std::to_string(dice));
    }
    // Once the event has ended the time left may be negative, so the countdown stops at 0.
    setTextFitted(countdown_, formatCountdown(std::max(LayerDreamDash::getLeftTime(), 0)));
}

void LayerDreamIcon::onTap() {
    playSound(PopupBase::kClickSound);
    LayerDreamDash::openDreamDash();
}
