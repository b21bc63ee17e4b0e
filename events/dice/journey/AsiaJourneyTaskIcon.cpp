/*
 * Binds the task icon to the nodes of a layout and redraws it from the task state that
 * LayerAsiaJourney holds. bindNode comes first: it stores the nodes, subscribes to the task
 * notification and makes the first refresh; later notifications arrive through onTaskChanged.
 * refreshView settles on one of three looks, expired, done or at rest, and lastPopTime spaces out
 * the pops of a done task.
 */
#include "events/dice/journey/AsiaJourneyTaskIcon.h"

#include "engine/Actions.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyTask.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr const char* kTable = "display_asia_journey.csv";
constexpr int kTimelineEntry = 3705;
constexpr int kButtonEntry = 3706;
constexpr int kBarEntry = 3707;
constexpr int kProgressEntry = 3708;
constexpr int kExpiredEntry = 3709;
constexpr int kAlertEntry = 3710;
constexpr int kBubbleEntries[2] = {3711, 3712};
constexpr int kTitleEntry = 3726;
constexpr int kTitleRow = 8;
constexpr int kDoneRow = 13;
constexpr int kExpiredRow = 22;
constexpr int kPopEnd = 100;
constexpr float kBlinkSeconds = 0.8333333f;
constexpr float kPopSeconds = 0.2f;
constexpr float kExpiredDelay = 0.7f;
constexpr float kExpiredStay = 2.0f;
constexpr float kDoneStay = 5.0f;
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};

} // namespace

AsiaJourneyTaskIcon::~AsiaJourneyTaskIcon() {
    // The observer's callback captures a raw this, so it must be gone before the icon is.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void AsiaJourneyTaskIcon::bindNode(engine::Node* node, engine::Node* holder) {
    node_ = node;
    holder_ = holder;
    if (holder) {
        // shared_from_this needs an icon already owned by a shared_ptr, as create() returns it;
        // the touch binding below needs the same.
        holder->addChild(shared_from_this(), 0, kNodeName);
    }
    if (!node) {
        return;
    }
    timeline_ = runLayoutTimeline(node, kTimelineEntry);
    engine::Node* button = childByEntry(node, kButtonEntry);
    bindWidgetTouch(
        button, shared_from_this(),
        [this](engine::Widget* b, engine::TouchEventType type) { onButtonTouch(b, type); });
    setTextFitted(dynamic_cast<engine::Text*>(childByEntry(node, kTitleEntry)),
                  CsvTextTable::getString(kTable, kTitleRow));
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(node, kBarEntry));
    progress_ = dynamic_cast<engine::Text*>(childByEntry(node, kProgressEntry));
    expired_ = childByEntry(node, kExpiredEntry);
    // The alert mark is looked up under the button, not under node like the others.
    alert_ = childByEntry(button, kAlertEntry);
    for (int i = 0; i < 2; ++i) {
        bubbles_[i] = childByEntry(node, kBubbleEntries[i]);
    }
    engine::NotificationCenter::getInstance().addObserver(this, "aisa_task_changed",
                                                          [this] { onTaskChanged(); });
    // Lets a task that is already done pop in the refresh below, since the gap is then measured
    // from 0.
    lastPopTime = 0;
    refreshView();
}

void AsiaJourneyTaskIcon::onTaskChanged() {
    refreshView();
}

// Each bubble waits, scales in, stays and scales back to 0. A done task's pop lasts 0 + 0.2 + 5 +
// 0.2 = 5.4 s, an expired one's 0.7 + 0.2 + 2 + 0.2 = 3.1 s. The bubbles must be stopped and at
// scale 0 beforehand, which refreshView sees to.
void AsiaJourneyTaskIcon::popBubbles(float delay, float scale, float stay) {
    for (engine::Node* bubble : bubbles_) {
        if (bubble) {
            bubble->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay), engine::ScaleTo::create(kPopSeconds, scale),
                 engine::DelayTime::create(stay), engine::ScaleTo::create(kPopSeconds, 0.0f)}));
        }
    }
}

void AsiaJourneyTaskIcon::refreshView() {
    const int target = LayerAsiaJourney::getTaskTarget();
    const int p = LayerAsiaJourney::getTaskProgress();
    setTextFitted(progress_, std::to_string(p) + "/" + std::to_string(target));
    if (bar_) {
        // The product is a float, so the bar keeps fractions: 7 of 30 gives about 23.3.
        bar_->setPercent(static_cast<float>(p) * 100.0f / static_cast<float>(target));
    }
    const bool expired = LayerAsiaJourney::getTaskSecondsLeft() < 1;
    for (engine::Node* mark : {expired_, alert_}) {
        if (mark) {
            mark->setVisible(expired);
        }
    }
    for (engine::Node* bubble : bubbles_) {
        if (bubble) {
            // Ends a pop still under way, so that two sequences never scale the same bubble; a
            // refresh in mid-pop puts the bubbles away.
            bubble->stopAllActions();
            bubble->setScale(0.0f);
            setTextFitted(textChild(bubble),
                          CsvTextTable::getString(kTable, expired ? kExpiredRow : kDoneRow));
        }
    }
    if (alert_) {
        alert_->stopAllActions();
        alert_->setColor(expired ? kRed : kWhite);
        // The blink may have been stopped at a low opacity, so full opacity is restored before the
        // mark is used again.
        alert_->setOpacity(255);
    }
    if (progress_) {
        progress_->setColor(expired ? kRed : kWhite);
    }
    // Expiry wins over a finished task. This branch neither reads nor sets lastPopTime, so every
    // refresh of an expired task pops the bubbles again.
    if (expired) {
        if (alert_) {
            alert_->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::FadeTo::create(kBlinkSeconds, 0),
                                          engine::FadeTo::create(kBlinkSeconds, 200)})));
        }
        if (timeline_) {
            timeline_->gotoFrameAndPlay(0, kPopEnd, true);
        }
        popBubbles(kExpiredDelay, -1.0f, kExpiredStay);
        return;
    }
    const int now = nowSeconds();
    // After a pop at 1000, a refresh at 1060 leaves the icon at rest and one at 1061 pops again.
    if (p < target || now - lastPopTime < kPopGap) {
        if (timeline_) {
            timeline_->gotoFrameAndPause(0);
        }
        return;
    }
    if (timeline_) {
        timeline_->gotoFrameAndPlay(0, kPopEnd, true);
    }
    lastPopTime = now;
    popBubbles(0.0f, -1.0f, kDoneStay);
}

void AsiaJourneyTaskIcon::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound(PopupBase::kClickSound);
    // The popup becomes a sibling of the holder. Without a holder, or with one that has no parent,
    // the tap only plays its sound.
    engine::Node* parent = holder_ ? holder_->getParent() : nullptr;
    if (parent) {
        parent->addChild(std::make_shared<LayerAsiaJourneyTask>(), 0,
                         LayerAsiaJourneyTask::kNodeName);
    }
}
