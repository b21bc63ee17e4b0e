/*
 * Credits the tickets of a finished level and plays the gain on a bar, a marker and a few texts.
 * The order in init matters: it reads the stored progress, draws it, adds the tickets, then reads
 * again, so that animateTo has an old and a new percentage to move between. Each widget pointer
 * may be null when the layout lacks it, and the crediting goes ahead all the same.
 */
#include "events/minigames/magicpair/LayerMagicPairLevelWin.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3449;
constexpr int kTimelineEnd = 275;
constexpr int kTitleRow = 499;
constexpr float kMoveDelay = 0.5f;
constexpr float kMoveSeconds = 1.0f;

// Share of the next stage already paid for, in percent: 3 tickets left over against a cost of 4
// give 75. A cost of 0 counts as 1, which keeps the division defined.
float percentOf(const MagicPairPlayable& p) {
    const float next = p.nextCost == 0.0f ? 1.0f : p.nextCost;
    return p.left / next * 100.0f;
}

// Turns a percentage into the marker's x along the bar: 50 gives 111 of the 222 units.
float markerX(float percent) {
    return percent / 100.0f * LayerMagicPairLevelWin::kBarLength;
}

} // namespace

std::shared_ptr<LayerMagicPairLevelWin> LayerMagicPairLevelWin::create() {
    auto widget = std::make_shared<LayerMagicPairLevelWin>();
    widget->init();
    return widget;
}

// Both arguments are ignored; only the event's remaining time decides. Returning null before
// create() matters, because creating the widget already credits tickets.
std::shared_ptr<engine::Node> LayerMagicPairLevelWin::createForColumn(int /*stars*/,
                                                                      int /*place*/) {
    if (LayerMagicPair::getLeftTime() <= 0) {
        return nullptr;
    }
    return create();
}

void LayerMagicPairLevelWin::init() {
    const std::string path = getEncString(kLayoutEntry);
    std::shared_ptr<engine::Node> root = engine::loadLayout(path);
    if (root) {
        addChild(root);
        timeline_ = engine::loadTimeline(path);
        if (timeline_) {
            root->runAction(timeline_);
            timeline_->gotoFrameAndPlay(0, kTimelineEnd, false);
        }
        setTextById(root->getChildByName<engine::Text>("title"), kTitleRow);
        bar_ = root->getChildByName<engine::LoadingBar>("bar");
        marker_ = root->getChildByName("marker");
        badge_ = root->getChildByName("badge");
        leftText_ = root->getChildByName<engine::Text>("left");
    }
    // Must be read before addTickets, or the old and new percentages would be the same and nothing
    // would move.
    const MagicPairPlayable before = LayerMagicPair::getPlayableLevels();
    oldPercent_ = percentOf(before);
    showProgress(before.count, before.left, before.nextCost);
    if (bar_) {
        bar_->setPercent(oldPercent_);
    }
    if (marker_) {
        marker_->setPositionX(markerX(oldPercent_));
    }
    // A level without tickets leaves the store alone.
    if (ItemMagicPairTicket::count == 0) {
        newPercent_ = oldPercent_;
        return;
    }
    LayerMagicPair::addTickets(ItemMagicPairTicket::count);
    const MagicPairPlayable after = LayerMagicPair::getPlayableLevels();
    newPercent_ = percentOf(after);
    animateTo(after.count, after.left, after.nextCost);
}

// The counts are cut to whole numbers, so 2.9 shows as 2. The badge's visibility is asked from the
// store at the moment of the call, not taken from the arguments, so the call made after the
// animation sees the credited tickets.
void LayerMagicPairLevelWin::showProgress(float count, float left, float nextCost) {
    if (badge_) {
        badge_->setVisible(LayerMagicPair::hasEnoughTickets());
        if (engine::Text* text = textChild(badge_)) {
            text->setString(std::to_string(static_cast<int>(count)));
        }
    }
    if (leftText_) {
        // Uses the same substitute as percentOf, so a cost of 0 is written as 1.
        leftText_->setString(std::to_string(static_cast<int>(left)) + "/" +
                             std::to_string(static_cast<int>(nextCost == 0.0f ? 1.0f : nextCost)));
    }
}

void LayerMagicPairLevelWin::animateTo(float count, float left, float nextCost) {
    if (newPercent_ == oldPercent_) {
        return;
    }
    // The callback uses this, so it first checks through the weak pointer that the widget still
    // exists when the delay is over.
    std::weak_ptr<engine::Node> self = this->self();
    auto texts = engine::CallFunc::create([self, this, count, left, nextCost] {
        if (self.lock()) {
            showProgress(count, left, nextCost);
        }
    });
    const float y = marker_ ? marker_->getPositionY() : 0.0f;
    const float newX = markerX(newPercent_);
    // A higher percentage is taken as progress within one stage: one straight move, with the texts
    // changing at its end.
    if (newPercent_ > oldPercent_) {
        if (marker_) {
            marker_->runAction(
                engine::Sequence::create(engine::DelayTime::create(kMoveDelay),
                                         engine::MoveTo::create(kMoveSeconds, {newX, y})));
        }
        if (bar_) {
            bar_->runAction(engine::Sequence::create(
                engine::DelayTime::create(kMoveDelay),
                engine::ProgressTo::create(kMoveSeconds, newPercent_), texts));
        } else {
            runAction(engine::Sequence::create(engine::DelayTime::create(kMoveDelay + kMoveSeconds),
                                               texts));
        }
        return;
    }
    // A further stage became playable: to the end of the bar, round again and on to the new.
    const float toEnd = (100.0f - oldPercent_) / 100.0f;
    // Each part lasts in proportion to its length, one second for a full bar: from 75 to 25 takes
    // 0.25 s to the end and 0.25 s from the start.
    const float fromStart = newPercent_ / 100.0f;
    if (marker_) {
        marker_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kMoveDelay), engine::MoveTo::create(toEnd, {kBarLength, y}),
            engine::Place::create({0.0f, y}), engine::MoveTo::create(fromStart, {newX, y})));
    }
    if (bar_) {
        bar_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kMoveDelay), engine::ProgressTo::create(toEnd, 100.0f),
            engine::ProgressTo::create(fromStart, newPercent_), texts));
    } else {
        // Without a bar to carry the callback, the widget waits the same total time itself, 0.5 +
        // 0.25 + 0.25 = 1 s in that example.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kMoveDelay + toEnd + fromStart), texts));
    }
}
