/*
 * Credits a won level's stars as journey tickets and plays the change on a bar. create first
 * checks that the journey has time left; build then loads the layout, finds the nodes and draws
 * the old state before it adds the tickets. That order matters: the animation needs the count from
 * before and after the credit, and the badge keeps its old number until the animation's callback
 * draws it again.
 */
#include "events/dice/journey/LayerAsiaJourneyLevelWin.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/TicketBarAnimation.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kTable = "display_asia_journey.csv";
constexpr int kLayoutEntry = 3729;
constexpr int kTitleEntry = 3726;
constexpr int kTrackEntry = 3732;
constexpr int kBarEntry = 3682;
constexpr int kMarkerEntry = 3730;
constexpr int kTicketTextEntry = 3683;
constexpr int kBadgeEntry = 3731;
constexpr int kBadgeTextEntry = 3676;
constexpr int kTitleRow = 0;
constexpr int kTimelineEnd = 275;

} // namespace

std::shared_ptr<engine::Node> LayerAsiaJourneyLevelWin::create(int stars, int /*place*/) {
    if (LayerAsiaJourney::getLeftTime() <= 0) {
        return nullptr;
    }
    auto panel = std::make_shared<LayerAsiaJourneyLevelWin>();
    panel->build(stars);
    return panel;
}

void LayerAsiaJourneyLevelWin::build(int stars) {
    auto root = engine::loadLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    addChild(root);
    if (auto timeline = runLayoutTimeline(root.get(), kLayoutEntry)) {
        timeline->gotoFrameAndPlay(0, kTimelineEnd, false);
    }
    setTextFitted(dynamic_cast<engine::Text*>(childByEntry(root.get(), kTitleEntry)),
                  CsvTextTable::getString(kTable, kTitleRow));
    engine::Node* track = childByEntry(root.get(), kTrackEntry);
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(track, kBarEntry));
    marker_ = childByEntry(track, kMarkerEntry);
    ticketText_ = dynamic_cast<engine::Text*>(childByEntry(root.get(), kTicketTextEntry));
    badge_ = childByEntry(root.get(), kBadgeEntry);
    badgeText_ = dynamic_cast<engine::Text*>(childByEntry(badge_, kBadgeTextEntry));

    const TicketBarAnimation ticketBar(bar_, marker_, ticketText_);
    // Read before addTickets, or the bar would have no start to run from. t1 is read back after
    // the credit instead of being summed here, so the bar ends on what the journey really holds.
    const int t0 = std::max(LayerAsiaJourney::getTickets(), 0);
    showBadge();
    ticketBar.show(t0);
    LayerAsiaJourney::addTickets(std::max(stars, 0));
    const int t1 = LayerAsiaJourney::getTickets();
    // ticketBar is captured by value, as the local ends with build while the callback may run
    // later.
    ticketBar.animate(t0, t1, [this, ticketBar, t1] {
        showBadge();
        ticketBar.show(t1);
    });
}

void LayerAsiaJourneyLevelWin::showBadge() {
    // The dice number is worked out from LayerAsiaJourney::configs, so these are loaded before
    // each count. A count of 0 hides the badge.
    LayerAsiaJourney::loadConfigs();
    const int dice = journeyAvailableDice(LayerAsiaJourney::configs);
    setTextFitted(badgeText_, std::to_string(dice));
    if (badge_) {
        badge_->setVisible(dice > 0);
    }
}
