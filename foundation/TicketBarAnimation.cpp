#include "foundation/TicketBarAnimation.h"

#include "engine/Actions.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kStartDelay = 47.0f / 60.0f;
constexpr float kCountStep = 1.0f / 21.0f;
constexpr float kFillSeconds = 1.0f;

std::string ticketText(int shown) {
    return std::to_string(shown) + "/" + std::to_string(TicketBarAnimation::kTicketsPerRound);
}

} // namespace

TicketBarAnimation::TicketBarAnimation(engine::LoadingBar* bar, engine::Node* marker,
                                       engine::Text* label)
    : bar_(bar), marker_(marker), label_(label) {}

float TicketBarAnimation::percentOf(int tickets) {
    return static_cast<float>(std::max(tickets, 0) % kTicketsPerRound) /
           static_cast<float>(kTicketsPerRound) * 100.0f;
}

engine::Vec2 TicketBarAnimation::markerAt(float percent) const {
    return {percent / 100.0f * kTrackWidth, marker_ ? marker_->getPositionY() : 0.0f};
}

void TicketBarAnimation::show(int tickets) const {
    setTextFitted(label_, ticketText(std::max(tickets, 0) % kTicketsPerRound));
    const float percent = percentOf(tickets);
    if (bar_) {
        bar_->setPercent(percent);
    }
    if (marker_) {
        marker_->setPosition(markerAt(percent));
    }
}

bool TicketBarAnimation::animate(int from, int to, const std::function<void()>& settle) const {
    const float c = percentOf(from);
    const float h = percentOf(to);
    if (c == h || !bar_) {
        return false;
    }
    auto done = engine::CallFunc::create(settle);
    if (c < h) {
        countUp(c, h);
        if (marker_) {
            marker_->runAction(
                engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                         engine::MoveTo::create(kFillSeconds, markerAt(h))));
        }
        bar_->runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                                 engine::ProgressTo::create(kFillSeconds, h),
                                                 done));
        return true;
    }
    // Past a dozen: up to the full bar, then from empty to the new share, in one second.
    countUp(c, 100.0f);
    const float span = 100.0f - c + h;
    const float a = (100.0f - c) / span * kFillSeconds;
    const float b = h / span * kFillSeconds;
    if (marker_) {
        marker_->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kStartDelay), engine::MoveTo::create(a, markerAt(100.0f)),
             engine::Place::create(markerAt(0.0f)), engine::MoveTo::create(b, markerAt(h))}));
    }
    bar_->runAction(engine::Sequence::create({engine::DelayTime::create(kStartDelay),
                                              engine::ProgressTo::create(a, 100.0f),
                                              engine::ProgressFromTo::create(b, 0.0f, h), done}));
    return true;
}

void TicketBarAnimation::countUp(float from, float to) const {
    if (!label_) {
        return;
    }
    engine::Sequence::Actions steps{engine::DelayTime::create(kStartDelay)};
    engine::Text* label = label_;
    for (int n = 1; n <= kCountSteps; ++n) {
        const float percent = from + (to - from) * static_cast<float>(n) / kCountSteps;
        const int shown = static_cast<int>(percent / 100.0f * kTicketsPerRound);
        steps.push_back(engine::DelayTime::create(kCountStep));
        steps.push_back(
            engine::CallFunc::create([label, shown] { setTextFitted(label, ticketText(shown)); }));
    }
    label_->runAction(engine::Sequence::create(steps));
}
