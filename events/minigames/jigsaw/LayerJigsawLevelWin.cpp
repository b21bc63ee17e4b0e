/*
 * Adds the stars of a won level to the jigsaw tickets and animates a ten-ticket bar from the old
 * count to the new one. build() draws the old state first, then stores the new total at once, so
 * the animation is display only and paying does not wait for it. Text, pointer and bar run as
 * separate actions that share one start delay, and a closing step rewrites the badge and text from
 * the stored values.
 */
#include "events/minigames/jigsaw/LayerJigsawLevelWin.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/jigsaw/JigsawPopup.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kLayoutEntry = 3345;
constexpr int kPanelEntry = 3346;
constexpr int kTitleEntry = 3388;
constexpr int kProgressTextEntry = 3347;
constexpr int kBarEntry = 3348;
constexpr int kBadgeEntry = 3384;
constexpr int kPointerEntry = 3349;
constexpr int kTitleRow = 6;
constexpr int kTimelineEnd = 275;
constexpr int kCountSteps = 20;
// Twenty steps take about 0.95 s, so the count ends just before the one-second fill and its
// closing step.
constexpr float kCountStep = 1.0f / 21.0f;
constexpr float kFillSeconds = 1.0f;

std::string progressText(int tickets) {
    return std::to_string(tickets) + "/10";
}

} // namespace

std::shared_ptr<engine::Node> LayerJigsawLevelWin::create(int stars, int /*place*/) {
    // Once the event's time is up there is no panel, and the stars add no tickets.
    if (LayerJigsaw::getLeftTime() <= 0) {
        return nullptr;
    }
    auto panel = std::make_shared<LayerJigsawLevelWin>();
    panel->build(stars);
    return panel;
}

void LayerJigsawLevelWin::build(int stars) {
    auto root = engine::loadLayout(getEncString(kLayoutEntry));
    if (root) {
        addChild(root);
        if (auto timeline = runLayoutTimeline(root.get(), kLayoutEntry)) {
            timeline->gotoFrameAndPlay(0, kTimelineEnd, false);
        }
    }
    engine::Node* panel = childByEntry(root.get(), kPanelEntry);
    setTextFitted(dynamic_cast<engine::Text*>(childByEntry(panel, kTitleEntry)),
                  jigsawText(kTitleRow));
    progressText_ = dynamic_cast<engine::Text*>(childByEntry(panel, kProgressTextEntry));
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(panel, kBarEntry));
    pointer_ = childByEntry(panel, kPointerEntry);
    badge_ = childByEntry(panel, kBadgeEntry);
    badgeText_ = textChild(badge_);

    // Read before addTickets(), as the animation starts from the old count. Negative counts become
    // 0.
    const int m = std::max(LayerJigsaw::getTickets(), 0);
    showBadge();
    showProgress(m);
    // Percent of the current bar: 17 tickets leave 7 on it, so v is 70.
    const float v = static_cast<float>(m % 10) * 10.0f;
    if (bar_) {
        bar_->setPercent(v);
    }
    if (pointer_) {
        pointer_->setPositionX(v / 100.0f * kTrackWidth);
    }
    LayerJigsaw::addTickets(stars);
    const float h = static_cast<float>(LayerJigsaw::getTickets() % 10) * 10.0f;
    // The bar would end where it started, so there is nothing to animate.
    if (v == h) {
        return;
    }
    // Reads the stored total again when it runs, so the text ends on the real count.
    auto settle = engine::CallFunc::create([this] {
        showBadge();
        showProgress(LayerJigsaw::getTickets());
    });
    // The pointer keeps its height; only x follows the bar.
    const float y = pointer_ ? pointer_->getPositionY() : 0.0f;
    if (v < h) {
        countUp(v / 10.0f, h / 10.0f);
        if (pointer_) {
            pointer_->runAction(engine::Sequence::create(
                engine::DelayTime::create(kStartDelay),
                engine::MoveTo::create(kFillSeconds, {h / 100.0f * kTrackWidth, y})));
        }
        if (bar_) {
            bar_->runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                                     engine::ProgressTo::create(kFillSeconds, h),
                                                     settle));
        } else {
            runAction(settle);
        }
        return;
    }
    // Past a full bar: to the end, back to empty, then on to the new count.
    countUp(v / 10.0f, 10.0f);
    // Splits the one-second fill by distance, for an even speed. Going from 8 tickets to 11 gives
    // v = 80 and h = 10: total is 30, so the first leg takes 20/30 s and the second 10/30 s.
    const float total = 100.0f - v + h;
    const float first = (100.0f - v) / total;
    const float second = h / total;
    if (pointer_) {
        pointer_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kStartDelay), engine::MoveTo::create(first, {kTrackWidth, y}),
            engine::Place::create({0.0f, y}),
            engine::MoveTo::create(second, {h / 100.0f * kTrackWidth, y})));
    }
    if (bar_) {
        bar_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kStartDelay), engine::ProgressTo::create(first, 100.0f),
            engine::ProgressFromTo::create(second, 0.0f, h), settle));
    } else {
        runAction(settle);
    }
}

void LayerJigsawLevelWin::showBadge() {
    // Loaded first because the count below reads the static configs directly.
    LayerJigsaw::loadConfigs();
    const int count = jigsawBadgeCount(LayerJigsaw::configs);
    if (badge_) {
        badge_->setVisible(count > 0);
    }
    if (badgeText_) {
        badgeText_->setString(std::to_string(count));
    }
}

void LayerJigsawLevelWin::showProgress(int tickets) {
    if (progressText_) {
        // The remainder makes 10 tickets read "0/10"; "10/10" appears only while countUp() runs
        // towards a full bar.
        progressText_->setString(progressText(std::max(tickets, 0) % 10));
    }
}

// The text counts in twenty steps of 1/21 s from `from` towards `to` (in tickets).
void LayerJigsawLevelWin::countUp(float from, float to) {
    if (!progressText_) {
        return;
    }
    // The tag holds the number of the last step shown, from 0 before the count starts to 20 at its
    // end.
    progressText_->setTag(0);
    auto* text = progressText_;
    engine::Sequence::Actions steps;
    steps.push_back(engine::DelayTime::create(kStartDelay));
    for (int k = 1; k <= kCountSteps; ++k) {
        // The cast cuts off fractions, so the number changes only when a whole ticket is reached:
        // from 7 to 9, step 9 still shows 7, step 10 shows 8 and step 20 shows 9.
        const int shown =
            static_cast<int>(from + (to - from) * static_cast<float>(k) / kCountSteps);
        steps.push_back(engine::DelayTime::create(kCountStep));
        steps.push_back(engine::CallFunc::create([text, k, shown] {
            text->setTag(k);
            text->setString(progressText(shown));
        }));
    }
    progressText_->runAction(engine::Sequence::create(steps));
}
