/*
 * Builds the home icon from its own layout and keeps its countdown, badge and dice number current.
 * bindNode looks the children up once and then hands over to NodeEventIcon::bindNode; refreshView
 * rewrites those that were found, and a tap asks SceneHome for the journey layer.
 */
#include "events/dice/journey/AsiaJourneyIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {

constexpr int kIconLayoutEntry = 3640;
constexpr int kCountdownEntry = 3641;
constexpr int kBadgeEntry = 3642;
constexpr int kBadgeTextEntry = 3643;
constexpr int kLoopEnd = 180;

// A full batch of tickets counts like a die in hand: without dice, 11 tickets answer false and 12
// answer true.
bool hasSomethingToRoll() {
    return LayerAsiaJourney::getTickets() >= kJourneyTicketsPerBatch ||
           LayerAsiaJourney::getDice() >= 1;
}

} // namespace

std::shared_ptr<AsiaJourneyIcon> AsiaJourneyIcon::create() {
    return std::make_shared<AsiaJourneyIcon>();
}

AsiaJourneyIcon::AsiaJourneyIcon()
    : NodeEventIcon("AsiaJourneyIcon", {&LayerAsiaJourney::getLeftTime, 1, 432001}) {}

void AsiaJourneyIcon::bindNode(engine::Node* node, engine::Node* holder) {
    if (node) {
        if (auto layout = engine::loadLayout(getEncString(kIconLayoutEntry))) {
            node->addChild(layout);
            countdownText_ =
                dynamic_cast<engine::Text*>(childByEntry(layout.get(), kCountdownEntry));
            diceBadge_ = childByEntry(layout.get(), kBadgeEntry);
            diceText_ = dynamic_cast<engine::Text*>(childByEntry(diceBadge_, kBadgeTextEntry));
            timeline_ = engine::loadTimeline(getEncString(kIconLayoutEntry));
            if (timeline_) {
                layout->runAction(timeline_);
                // Decided once: the icon moves only when there is something to roll.
                if (hasSomethingToRoll()) {
                    timeline_->gotoFrameAndPlay(0, kLoopEnd, true);
                } else {
                    timeline_->gotoFrameAndPause(0);
                }
            }
        }
    }
    // Runs even when node is null or the layout did not load; the icon's own pointers then stay
    // null and refreshView skips them.
    NodeEventIcon::bindNode(node, holder);
}

void AsiaJourneyIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int left = LayerAsiaJourney::getLeftTime();
    // With no time left the text keeps its last countdown.
    if (countdownText_ && left > 0) {
        setTextFitted(countdownText_, formatCountdown(left));
    }
    if (diceBadge_) {
        diceBadge_->setVisible(hasSomethingToRoll());
    }
    if (diceText_) {
        // The next line reads configs directly, so they are loaded first. With 2 dice and 25
        // tickets the text shows 8: two whole batches give 6 more.
        LayerAsiaJourney::loadConfigs();
        setTextFitted(diceText_, std::to_string(journeyAvailableDice(LayerAsiaJourney::configs)));
    }
}

void AsiaJourneyIcon::onTap() {
    SceneHome::requestLayer(kLayerAsiaJourney);
}
