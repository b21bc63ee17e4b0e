/*
 * Credits a won level's stars as monopoly tickets and animates the change. create() refuses when
 * no run is on; otherwise build() loads the layout, draws the old ticket total, adds the stars,
 * then animates to the new total and redraws the badge at the end.
 */
#include "events/dice/monopoly/LayerMonopolyLevelWin.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/TicketBarAnimation.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kLayoutEntry = 3433;
constexpr int kTitleRow = 303;
constexpr int kTimelineEnd = 275;

} // namespace

std::shared_ptr<engine::Node> LayerMonopolyLevelWin::create(int stars, int /*place*/) {
    if (LayerMonopoly::getLeftTime() <= 0) {
        return nullptr;
    }
    auto panel = std::make_shared<LayerMonopolyLevelWin>();
    panel->build(stars);
    return panel;
}

// Each call credits the stars again, so one panel is built once.
void LayerMonopolyLevelWin::build(int stars) {
    auto root = engine::loadLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    addChild(root);
    if (auto timeline = runLayoutTimeline(root.get(), kLayoutEntry)) {
        timeline->gotoFrameAndPlay(0, kTimelineEnd, false);
    }
    title_ = textChild(root->getChildByName("title"));
    engine::Node* track = root->getChildByName("track");
    bar_ = track ? track->getChildByName<engine::LoadingBar>("bar") : nullptr;
    marker_ = track ? track->getChildByName("marker") : nullptr;
    ticketText_ = textChild(root->getChildByName("tickets"));
    badge_ = root->getChildByName("badge");
    badgeText_ = textChild(badge_);
    applyLanguage();

    const TicketBarAnimation ticketBar(bar_, marker_, ticketText_);
    // The old total has to be read and drawn before the stars are added, or the bar would have no
    // starting point.
    const int t0 = LayerMonopoly::getTickets();
    showBadge(t0);
    ticketBar.show(t0);
    LayerMonopoly::addTickets(std::max(stars, 0));
    // Read back rather than computed, so the bar ends on the total actually stored.
    const int t1 = LayerMonopoly::getTickets();
    // The local ticketBar ends with build(), so the callback carries its own copy.
    ticketBar.animate(t0, t1, [this, ticketBar, t1] {
        showBadge(t1);
        ticketBar.show(t1);
    });
}

void LayerMonopolyLevelWin::applyLanguage() {
    setTextById(title_, kTitleRow);
}

// Takes the ticket total as an argument so that it can draw the old and the new state. With no
// dice held, 10 tickets hide the badge and 13 show 3.
void LayerMonopolyLevelWin::showBadge(int tickets) {
    const int dice = diceWaiting(LayerMonopoly::getDiceCount(), tickets);
    setTextFitted(badgeText_, std::to_string(dice));
    if (badge_) {
        badge_->setVisible(dice > 0);
    }
}
