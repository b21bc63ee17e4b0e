/*
 * Shows the jackpot's countdown and free drops on the home screen and leads into its scene.
 * bindNode() loads the layout and keeps raw pointers to its texts and badge, which refreshView()
 * then fills from SceneJackpot's stored state. If the layout can't be loaded those pointers stay
 * null and the refresh skips them.
 */
#include "events/minigames/jackpot/LayerJackpotIcon.h"

#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kIconLayoutEntry = 3334;
constexpr int kCountdownEntry = 3335;
constexpr int kBadgeEntry = 3336;
constexpr int kBadgeTextEntry = 3337;
constexpr float kFadeSeconds = 0.6f;

} // namespace

std::shared_ptr<LayerJackpotIcon> LayerJackpotIcon::create() {
    return std::make_shared<LayerJackpotIcon>();
}

LayerJackpotIcon::LayerJackpotIcon()
    : NodeEventIcon("LayerJackpotIcon",
                    {&SceneJackpot::getLeftTime, 1, SceneJackpot::kRunLength + 1}) {}

void LayerJackpotIcon::bindNode(engine::Node* node, engine::Node* holder) {
    if (node) {
        if (auto layout = engine::loadLayout(getEncString(kIconLayoutEntry))) {
            node->addChild(layout);
            countdownText_ =
                dynamic_cast<engine::Text*>(childByEntry(layout.get(), kCountdownEntry));
            badge_ = childByEntry(layout.get(), kBadgeEntry);
            badgeText_ = dynamic_cast<engine::Text*>(childByEntry(badge_, kBadgeTextEntry));
            if (auto timeline = engine::loadTimeline(getEncString(kIconLayoutEntry))) {
                layout->runAction(timeline);
                timeline->gotoFrameAndPlay(0, false);
            }
        }
    }
    // Done before the base class binds, so a refresh from here on already counts the drop gained
    // from five tickets.
    SceneJackpot::convertTickets();
    NodeEventIcon::bindNode(node, holder);
    // Replaces the plain tap binding with the pressed look: scale 0.9 and grey while held.
    bindWidgetTouch(node, shared_from_this(), [this](engine::Widget* w, engine::TouchEventType t) {
        applyButtonPressLook(w, t);
        // The press look follows every touch event, but the scene opens just on Ended; a cancelled
        // touch changes nothing but the look.
        if (t == engine::TouchEventType::Ended) {
            onTap();
        }
    });
}

void LayerJackpotIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int drops = SceneJackpot::getFreeDrops();
    // The badge is hidden at zero drops, although its text is still written, so it is right as
    // soon as the badge shows again.
    if (badge_) {
        badge_->setVisible(drops >= 1);
    }
    if (badgeText_) {
        setTextFitted(badgeText_, std::to_string(drops));
    }
    if (countdownText_) {
        // The left time can be negative once the event is over; the countdown then stays at zero.
        setTextFitted(countdownText_, formatCountdown(std::max(SceneJackpot::getLeftTime(), 0)));
    }
}

void LayerJackpotIcon::onTap() {
    playSound("qx_win_traverse");
    engine::Director::getInstance().replaceScene(SceneJackpot::createScene(), kFadeSeconds);
}
