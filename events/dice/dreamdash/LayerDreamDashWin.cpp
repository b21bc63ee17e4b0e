/*
 * Credits the stars of a won level as dream-dash tickets and shows the ticket bar filling up.
 * createForLevelWin checks that the event runs and has room, leaves the stars in startCount and
 * creates the widget. init first draws the old ticket count, then stores the new one and lets fill
 * animate between the two. The text and the badge catch up through redraw when the marker arrives.
 */
#include "events/dice/dreamdash/LayerDreamDashWin.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/DreamDashRules.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <climits>
#include <string>

// create() takes no arguments, so the stars reach init through this static. It has to be set
// before the widget is created and keeps its value afterwards.
int LayerDreamDashWin::startCount = 0;

namespace {

constexpr int kLayoutEntry = 3562;
constexpr int kTitleRow = 303;
constexpr int kShowEnd = 275;
// With 12 tickets to a bar this is 11: a player with 11 still gets the widget, one with 12 does
// not.
constexpr int kMaxTicketsBeforeLevel = kDreamDashTicketsPerBar - 1;

// The constant exists for its initializer, which registers the reset of startCount when the
// program loads.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerDreamDashWin::startCount = 0; });

// Only the part of the last unfinished bar counts: 15 tickets leave 3 of 12, which is 25 percent.
// Exactly 12 gives 0, so the result stays below 100.
float barPercent(int tickets) {
    return static_cast<float>(tickets % kDreamDashTicketsPerBar) /
           static_cast<float>(kDreamDashTicketsPerBar) * 100.0f;
}

// Converts a percentage to the marker's place on the bar; 25 percent of 222 is 55.5.
float markerX(float percent) {
    return percent / 100.0f * LayerDreamDashWin::kBarLength;
}

} // namespace

std::shared_ptr<LayerDreamDashWin> LayerDreamDashWin::create() {
    auto widget = std::make_shared<LayerDreamDashWin>();
    widget->init();
    return widget;
}

std::shared_ptr<engine::Node> LayerDreamDashWin::createForLevelWin(int stars, int) {
    // When null is returned, nothing is credited and startCount keeps its earlier value.
    if (LayerDreamDash::getLeftTime() <= 0 ||
        LayerDreamDash::getTickets() > kMaxTicketsBeforeLevel) {
        return nullptr;
    }
    startCount = stars;
    return create();
}

// Builds the view and credits the tickets. The crediting stands outside the layout checks, so the
// stars are stored even when the layout fails to load.
void LayerDreamDashWin::init() {
    const std::string path = getEncString(kLayoutEntry);
    engine::Node* panel = nullptr;
    if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
        addChild(layout);
        timeline_ = engine::loadTimeline(path);
        if (timeline_) {
            layout->runAction(timeline_);
            timeline_->gotoFrameAndPlay(0, kShowEnd, false);
        }
        panel = layout->getChildByName("panel");
    }
    if (panel) {
        setTextById(panel->getChildByName<engine::Text>("title"), kTitleRow);
        if (engine::Node* box = panel->getChildByName("bar_box")) {
            bar_ = box->getChildByName<engine::LoadingBar>("bar");
            marker_ = box->getChildByName("marker");
            progress_ = box->getChildByName<engine::Text>("progress");
        }
        badge_ = panel->getChildByName("dice_badge");
    }
    // Read before the new count is stored, because the bar has to start from the old one.
    const int tickets = LayerDreamDash::getTickets();
    redraw();
    const float from = barPercent(tickets);
    if (bar_) {
        bar_->setPercent(from);
    }
    if (marker_) {
        marker_->setPositionX(markerX(from));
    }
    // Stored at once: the bar only shows tickets already credited.
    const long long added = static_cast<long long>(tickets) + startCount;
    // The sum is formed in 64 bits and capped at INT_MAX before it is narrowed.
    setStoredInt("dream_ticket", static_cast<int>(added > INT_MAX ? INT_MAX : added));
    fill(from, barPercent(LayerDreamDash::getTickets()));
}

// Moves bar and marker together. A target below the start means that a bar was completed on the
// way.
void LayerDreamDashWin::fill(float from, float to) {
    if (to == from || !bar_ || !marker_) {
        return;
    }
    const float y = marker_->getPositionY();
    // Attached to the marker alone, so redraw runs once per fill.
    auto done = engine::CallFunc::create([this] { redraw(); });
    if (to > from) {
        marker_->runAction(
            engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                     engine::MoveTo::create(kFillSeconds, {markerX(to), y}), done));
        bar_->runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                                 engine::ProgressTo::create(kFillSeconds, to)));
        return;
    }
    // Past a full bar: run to its end, start again from empty, share the second by distance.
    const float total = 100.0f - from + to;
    // From 10 to 13 tickets the bar goes from 83.3 to 8.3 percent: 16.7 to the end and 8.3 from
    // empty, 25 in total. The parts take about 0.67 and 0.33 seconds, so the speed stays even.
    const float first = (100.0f - from) / total;
    const float second = to / total;
    marker_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kStartDelay), engine::MoveTo::create(first, {kBarLength, y}),
        engine::Place::create({0.0f, y}), engine::MoveTo::create(second, {markerX(to), y}), done));
    // Uses the same delay and durations as the marker, which keeps the marker at the edge of the
    // fill.
    bar_->runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                             engine::ProgressTo::create(first, 100.0f),
                                             engine::ProgressFromTo::create(second, 0.0f, to)));
}

void LayerDreamDashWin::redraw() {
    const int tickets = LayerDreamDash::getTickets();
    const int dice = LayerDreamDash::getDiceCount();
    setTextFitted(progress_, std::to_string(tickets % kDreamDashTicketsPerBar) + "/" +
                                 std::to_string(kDreamDashTicketsPerBar));
    if (badge_) {
        // Full bars count as dice, so 13 tickets show the badge even with no dice held.
        badge_->setVisible(tickets / kDreamDashTicketsPerBar + dice > 0);
        setTextFitted(textChild(badge_), std::to_string(dreamDashDiceShown(dice, tickets)));
    }
}
