/*
 * Drives one boost widget of the journey board; the spec supplies its times, texts and shop.
 * bindNode finds the parts in the layout and starts a one-second tick. Each tick refreshes the
 * offer and running looks, then decides whether this widget or its twin is visible. A tap ends in
 * the tip or in the shop.
 */
#include "events/dice/journey/AsiaJourneyBoost.h"

#include "engine/Actions.h"
#include "engine/Timeline.h"
#include "events/dice/journey/JourneyNodes.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/PopupBase.h"

namespace {

constexpr int kTimelineEntry = 3614;
constexpr int kButtonEntry = 3735;
constexpr int kOfferEntry = 3638;
constexpr int kRunningEntry = 3639;
constexpr int kCountdownEntry = 3733;
constexpr int kTipEntry = 3734;
constexpr int kOfferRow = 29;
constexpr float kTickSeconds = 1.0f;
constexpr float kTipGrow = 0.2f;
constexpr float kTipStay = 2.0f;
constexpr int kTurnMinutes = 10;
constexpr int kHalfTurn = 5;

void show(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

} // namespace

AsiaJourneyBoost::~AsiaJourneyBoost() = default;

void AsiaJourneyBoost::bindNode(engine::Node* node, engine::Node* holder) {
    node_ = node;
    holder_ = holder;
    // The holder takes this object as a child under the spec's name, even when there is no node to
    // bind.
    if (holder) {
        holder->addChild(shared_from_this(), 0, spec_.nodeName);
    }
    if (!node) {
        return;
    }
    timeline_ = runLayoutTimeline(node, kTimelineEntry);
    bindWidgetTouch(
        childByEntry(node, kButtonEntry), shared_from_this(),
        [this](engine::Widget* b, engine::TouchEventType type) { onButtonTouch(b, type); });
    offer_ = childByEntry(node, kOfferEntry);
    setJourneyRow(textChild(offer_), kOfferRow);
    running_ = childByEntry(node, kRunningEntry);
    countdown_ = journeyText(running_, kCountdownEntry);
    tip_ = childByEntry(node, kTipEntry);
    if (tip_) {
        // The tip starts at scale 0, which hides it until a tap lets it grow.
        tip_->setScale(0.0f);
        setJourneyRow(textChild(tip_), spec_.tipRow, 2);
    }
    schedule([this](float) { onTick(); }, kTickSeconds, "journey_boost_tick");
    refreshView();
    onTick();
}

void AsiaJourneyBoost::refreshView() {
    // Exactly one look is shown: running while seconds are left, the offer from 0 down.
    const int left = spec_.secondsLeft();
    show(offer_, left <= 0);
    show(running_, left > 0);
    setTextFitted(countdown_, formatHms(left));
}

void AsiaJourneyBoost::onTick() {
    refreshView();
    if (!node_) {
        return;
    }
    // The order matters: a running boost stays visible whatever its twin does, and only an idle
    // one gives way to a running twin.
    if (spec_.secondsLeft() > 0) {
        node_->setVisible(true);
        return;
    }
    if (spec_.otherSecondsLeft() > 0) {
        node_->setVisible(false);
        return;
    }
    // Minute 17 gives 7, so the later-half twin shows; minute 13 gives 3 and shows the other.
    const bool laterHalf = currentMinute() % kTurnMinutes >= kHalfTurn;
    node_->setVisible(laterHalf == spec_.laterHalf);
}

void AsiaJourneyBoost::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound(PopupBase::kClickSound);
    // The tip needs both a running boost and dice to use it on; without dice the tap opens the
    // shop even while the boost runs.
    if (spec_.secondsLeft() > 0 && LayerAsiaJourney::getDice() > 0) {
        if (tip_) {
            // A repeated tap restarts the bubble from nothing instead of adding a second
            // animation.
            tip_->stopAllActions();
            tip_->setScale(0.0f);
            tip_->runAction(engine::Sequence::create({engine::ScaleTo::create(kTipGrow, 1.0f),
                                                      engine::DelayTime::create(kTipStay),
                                                      engine::ScaleTo::create(kTipGrow, 0.0f)}));
        }
        return;
    }
    if (engine::Node* parent = holder_ ? holder_->getParent() : nullptr) {
        spec_.openShop(parent);
    }
}
