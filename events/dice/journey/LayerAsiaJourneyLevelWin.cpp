#include "events/dice/journey/LayerAsiaJourneyLevelWin.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <climits>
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
constexpr float kStartDelay = 0.78333336f;
constexpr float kCountStep = 0.04761905f;
constexpr float kFillSeconds = 1.0f;

// The bar's percent for a ticket count: the share of the current dozen.
float barPercent(int tickets) {
    return static_cast<float>(tickets % kJourneyTicketsPerBatch) * 100.0f /
           static_cast<float>(kJourneyTicketsPerBatch);
}

std::string ticketText(int shown) {
    return std::to_string(shown) + "/" + std::to_string(kJourneyTicketsPerBatch);
}

engine::Vec2 markerAt(engine::Node* marker, float percent) {
    return {percent / 100.0f * LayerAsiaJourneyLevelWin::kTrackWidth,
            marker ? marker->getPositionY() : 0.0f};
}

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
    if (auto timeline = engine::loadTimeline(getEncString(kLayoutEntry))) {
        root->runAction(timeline);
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

    const int t0 = std::max(LayerAsiaJourney::getTickets(), 0);
    showBadge();
    showTickets(t0);
    const float u = barPercent(t0);
    LayerAsiaJourney::addTickets(std::max(stars, 0));
    const int t1 = LayerAsiaJourney::getTickets();
    const float b = barPercent(t1);
    if (u == b || !bar_) {
        return;
    }
    auto settle = engine::CallFunc::create([this, t1] {
        showBadge();
        showTickets(t1);
    });
    if (u < b) {
        countTo(u, b);
        if (marker_) {
            marker_->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kStartDelay),
                 engine::MoveTo::create(kFillSeconds, markerAt(marker_, b))}));
        }
        bar_->runAction(
            engine::Sequence::create({engine::DelayTime::create(kStartDelay),
                                      engine::ProgressTo::create(kFillSeconds, b), settle}));
        return;
    }
    // Passing twelve: up to the full bar, then from empty to the new share, in one second.
    countTo(u, 100.0f);
    const float span = 100.0f - u + b;
    const float c = (100.0f - u) / span * kFillSeconds;
    const float d = b / span * kFillSeconds;
    if (marker_) {
        marker_->runAction(
            engine::Sequence::create({engine::DelayTime::create(kStartDelay),
                                      engine::MoveTo::create(c, markerAt(marker_, 100.0f)),
                                      engine::Place::create(markerAt(marker_, 0.0f)),
                                      engine::MoveTo::create(d, markerAt(marker_, b))}));
    }
    bar_->runAction(engine::Sequence::create({engine::DelayTime::create(kStartDelay),
                                              engine::ProgressTo::create(c, 100.0f),
                                              engine::ProgressFromTo::create(d, 0.0f, b), settle}));
}

void LayerAsiaJourneyLevelWin::countTo(float from, float to) {
    engine::Sequence::Actions steps{engine::DelayTime::create(kStartDelay)};
    for (int n = 1; n <= kCountSteps; ++n) {
        const float percent = from + (to - from) * static_cast<float>(n) / kCountSteps;
        const int shown = static_cast<int>(percent / 100.0f * kJourneyTicketsPerBatch);
        steps.push_back(engine::DelayTime::create(kCountStep));
        steps.push_back(engine::CallFunc::create(
            [this, shown] { setTextFitted(ticketText_, ticketText(shown)); }));
    }
    if (ticketText_) {
        ticketText_->runAction(engine::Sequence::create(steps));
    }
}

void LayerAsiaJourneyLevelWin::showTickets(int tickets) {
    setTextFitted(ticketText_, ticketText(tickets % kJourneyTicketsPerBatch));
    const float percent = barPercent(tickets);
    if (bar_) {
        bar_->setPercent(percent);
    }
    if (marker_) {
        marker_->setPosition(markerAt(marker_, percent));
    }
}

void LayerAsiaJourneyLevelWin::showBadge() {
    LayerAsiaJourney::loadConfigs();
    const int dice = journeyAvailableDice(LayerAsiaJourney::configs);
    setTextFitted(badgeText_, std::to_string(dice));
    if (badge_) {
        badge_->setVisible(dice > 0);
    }
}
