#include "events/dice/monopoly/LayerMonopolyLevelWin.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kLayoutEntry = 3433;
constexpr int kTitleRow = 303;
constexpr int kTimelineEnd = 275;
constexpr float kStartDelay = 47.0f / 60.0f;
constexpr float kCountStep = 1.0f / 21.0f;
constexpr float kFillSeconds = 1.0f;

std::string ticketText(int shown) {
    return std::to_string(shown) + "/" + std::to_string(kTicketsPerRound);
}

engine::Vec2 markerAt(engine::Node* marker, float percent) {
    return {percent / 100.0f * LayerMonopolyLevelWin::kTrackWidth,
            marker ? marker->getPositionY() : 0.0f};
}

} // namespace

std::shared_ptr<engine::Node> LayerMonopolyLevelWin::create(int stars, int /*place*/) {
    if (LayerMonopoly::getLeftTime() <= 0) {
        return nullptr;
    }
    auto panel = std::make_shared<LayerMonopolyLevelWin>();
    panel->build(stars);
    return panel;
}

void LayerMonopolyLevelWin::build(int stars) {
    auto root = engine::loadLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    addChild(root);
    if (auto timeline = engine::loadTimeline(getEncString(kLayoutEntry))) {
        root->runAction(timeline);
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

    const int t0 = LayerMonopoly::getTickets();
    showBadge(t0);
    showTickets(t0);
    const float c = monopolyTicketPercent(t0);
    LayerMonopoly::addTickets(std::max(stars, 0));
    const int t1 = LayerMonopoly::getTickets();
    const float h = monopolyTicketPercent(t1);
    if (c == h || !bar_) {
        return;
    }
    auto settle = engine::CallFunc::create([this, t1] {
        showBadge(t1);
        setTextFitted(ticketText_, ticketText(t1 % kTicketsPerRound));
    });
    if (c < h) {
        countUp(c, h);
        if (marker_) {
            marker_->runAction(engine::Sequence::create(
                engine::DelayTime::create(kStartDelay),
                engine::MoveTo::create(kFillSeconds, markerAt(marker_, h))));
        }
        bar_->runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                                 engine::ProgressTo::create(kFillSeconds, h),
                                                 settle));
        return;
    }
    // Past a dozen: up to the full bar, then from empty to the new share, in one second.
    countUp(c, 100.0f);
    const float span = 100.0f - c + h;
    const float a = (100.0f - c) / span * kFillSeconds;
    const float b = h / span * kFillSeconds;
    if (marker_) {
        marker_->runAction(
            engine::Sequence::create({engine::DelayTime::create(kStartDelay),
                                      engine::MoveTo::create(a, markerAt(marker_, 100.0f)),
                                      engine::Place::create(markerAt(marker_, 0.0f)),
                                      engine::MoveTo::create(b, markerAt(marker_, h))}));
    }
    bar_->runAction(engine::Sequence::create({engine::DelayTime::create(kStartDelay),
                                              engine::ProgressTo::create(a, 100.0f),
                                              engine::ProgressFromTo::create(b, 0.0f, h), settle}));
}

void LayerMonopolyLevelWin::applyLanguage() {
    setTextById(title_, kTitleRow);
}

void LayerMonopolyLevelWin::countUp(float from, float to) {
    if (!ticketText_) {
        return;
    }
    engine::Sequence::Actions steps{engine::DelayTime::create(kStartDelay)};
    for (int n = 1; n <= kCountSteps; ++n) {
        const float share = from / 100.0f + (to - from) / 100.0f * static_cast<float>(n) /
                                                static_cast<float>(kCountSteps);
        const int shown = static_cast<int>(share * static_cast<float>(kTicketsPerRound));
        steps.push_back(engine::DelayTime::create(kCountStep));
        steps.push_back(engine::CallFunc::create(
            [this, shown] { setTextFitted(ticketText_, ticketText(shown)); }));
    }
    ticketText_->runAction(engine::Sequence::create(steps));
}

void LayerMonopolyLevelWin::showTickets(int tickets) {
    setTextFitted(ticketText_, ticketText(tickets % kTicketsPerRound));
    const float percent = monopolyTicketPercent(tickets);
    if (bar_) {
        bar_->setPercent(percent);
    }
    if (marker_) {
        marker_->setPosition(markerAt(marker_, percent));
    }
}

void LayerMonopolyLevelWin::showBadge(int tickets) {
    const int dice = diceWaiting(LayerMonopoly::getDiceCount(), tickets);
    setTextFitted(badgeText_, std::to_string(dice));
    if (badge_) {
        badge_->setVisible(dice > 0);
    }
}
