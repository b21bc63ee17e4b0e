/*
 * Adds the level's collected tickets to the stored ones and animates the progress towards the next
 * spin on the level-win screen. init() shows the old state, stores the sum and then moves bar,
 * marker and text to the new remainder. Bar and marker take one second after a shared delay, and
 * the text counts along in slightly less. The bar's sequence ends by showing the exact new
 * figures.
 */
#include "events/minigames/wishwheel/LayerWishWheelLevelWin.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/wishwheel/ItemWishWheelTicket.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/minigames/wishwheel/WishWheelRules.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3491;
constexpr int kShowEnd = 275;
constexpr const char* kSalesTable = "display_sales.csv";
constexpr int kTitleRow = 13;
constexpr float kMoveDelay = 0.7833333f;
constexpr float kMoveSeconds = 1.0f;
constexpr int kCountSteps = 20;
// Twenty steps of 1/21 s take about 0.95 s, so the last one falls before the bar's one-second move
// ends and can't overwrite the final text.
constexpr float kCountStep = 1.0f / 21.0f;
constexpr int kPerSpin = wishwheel::kTicketsPerSpin;

float percentOf(int tickets) {
    // Evaluated from left to right: 27 tickets leave 7 of the next ten, which makes 70 percent.
    // Full spins drop out here and appear on the badge.
    return static_cast<float>(tickets % kPerSpin * 10);
}

float markerX(float percent) {
    return percent / 100.0f * LayerWishWheelLevelWin::kBarLength;
}

} // namespace

std::shared_ptr<LayerWishWheelLevelWin> LayerWishWheelLevelWin::create() {
    auto widget = std::make_shared<LayerWishWheelLevelWin>();
    widget->init();
    return widget;
}

std::shared_ptr<engine::Node> LayerWishWheelLevelWin::createForColumn(int /*stars*/,
                                                                      int /*place*/) {
    // With less than a second left the column gets no widget, and then the level's tickets are not
    // added either, since only init() does that.
    if (LayerWishWheel::getLeftTime() < 1) {
        return nullptr;
    }
    return create();
}

void LayerWishWheelLevelWin::init() {
    const std::string path = getEncString(kLayoutEntry);
    engine::Node* root = nullptr;
    if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
        addChild(layout);
        root = layout.get();
        timeline_ = engine::loadTimeline(path);
        if (timeline_) {
            layout->runAction(timeline_);
            timeline_->gotoFrameAndPlay(0, kShowEnd, false);
        }
        marker_ = layout->getChildByName("marker");
        badge_ = layout->getChildByName("badge");
        bar_ = layout->getChildByName<engine::LoadingBar>("bar");
        progress_ = layout->getChildByName<engine::Text>("left");
    }
    // Read and shown before the level's tickets are added, as the animation needs the old state to
    // start from.
    const int before = LayerWishWheel::getTickets();
    oldPercent_ = percentOf(before);
    showTickets(before);
    if (bar_) {
        bar_->setPercent(oldPercent_);
    }
    if (marker_) {
        marker_->setPositionX(markerX(oldPercent_));
    }
    // A level without tickets leaves the store alone.
    if (ItemWishWheelTicket::count != 0) {
        // Stands outside the layout branch, so the tickets are stored even if nothing can be
        // drawn. The count isn't cleared here, so the widget has to be created only once for a
        // level.
        LayerWishWheel::addTickets(ItemWishWheelTicket::count);
    }
    const int after = LayerWishWheel::getTickets();
    newPercent_ = percentOf(after);
    if (newPercent_ != oldPercent_ && marker_ && bar_) {
        const float o = oldPercent_;
        const float u = newPercent_;
        // MoveTo sets both coordinates, so the marker's height is passed along unchanged.
        const float y = marker_->getPositionY();
        std::weak_ptr<engine::Node> self = this->self();
        auto done = engine::CallFunc::create([this, self, after] {
            if (self.lock()) {
                showTickets(after);
            }
        });
        // A smaller remainder means a spin was completed: from 27 to 32 tickets the text counts up
        // from 7 to 10, and the closing call then sets it to 2.
        countTo(u > o ? u : 100.0f);
        if (u > o) {
            marker_->runAction(
                engine::Sequence::create(engine::DelayTime::create(kMoveDelay),
                                         engine::MoveTo::create(kMoveSeconds, {markerX(u), y})));
            bar_->runAction(engine::Sequence::create(engine::DelayTime::create(kMoveDelay),
                                                     engine::ProgressTo::create(kMoveSeconds, u),
                                                     done));
        } else {
            // Across a spin: to the end, round again and on to the new remainder, in 1 s.
            const float toEnd = (100.0f - o) / (100.0f - o + u);
            const float fromStart = u / (100.0f - o + u);
            marker_->runAction(engine::Sequence::create(
                engine::DelayTime::create(kMoveDelay),
                engine::MoveTo::create(toEnd, {kBarLength, y}), engine::Place::create({0.0f, y}),
                engine::MoveTo::create(fromStart, {markerX(u), y})));
            bar_->runAction(engine::Sequence::create(
                engine::DelayTime::create(kMoveDelay), engine::ProgressTo::create(toEnd, 100.0f),
                engine::ProgressFromTo::create(fromStart, 0.0f, u), done));
        }
    }
    if (root) {
        setTextFitted(root->getChildByName<engine::Text>("title"),
                      CsvTextTable::getString(kSalesTable, kTitleRow));
    }
}

// Splits a total into spins and remainder: 32 gives a badge of 3 and "2/10"; below 10 the badge is
// hidden.
void LayerWishWheelLevelWin::showTickets(int tickets) {
    if (badge_) {
        badge_->setVisible(tickets >= kPerSpin);
        if (engine::Text* count = textChild(badge_)) {
            count->setString(std::to_string(tickets / kPerSpin));
        }
    }
    if (progress_) {
        progress_->setString(std::to_string(tickets % kPerSpin) + "/10");
    }
}

// The progress text counts from the old remainder to `to` percent in 20 steps.
void LayerWishWheelLevelWin::countTo(float to) {
    if (!progress_) {
        return;
    }
    const float from = oldPercent_;
    step_ = 0;
    std::weak_ptr<engine::Node> self = this->self();
    auto tick = engine::CallFunc::create([this, self, from, to] {
        if (!self.lock()) {
            return;
        }
        ++step_;
        // Interpolates in percent and turns it into tickets, cut down to a whole number: from 70
        // to 90, step 5 gives 7.5 and shows 7.
        const float shown =
            (from / 100.0f + (to - from) / 100.0f * static_cast<float>(step_) / kCountSteps) *
            10.0f;
        progress_->setString(std::to_string(static_cast<int>(shown)) + "/10");
    });
    progress_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kMoveDelay),
        engine::Repeat::create(
            engine::Sequence::create(engine::DelayTime::create(kCountStep), tick), kCountSteps)));
}
