/*
 * Drives the reward timer on the building screen. bindNode joins the screen, finds the widgets,
 * fills the tip with the reward icons of the current building and starts a one-second tick. Each
 * tick reads the seconds left from LayerAsiaJourney, so no time is kept here, and redraws both
 * texts. A tap pops the tip up for a moment.
 */
#include "events/dice/journey/NodeAsiaJourneyBuildCountdown.h"

#include "engine/Actions.h"
#include "engine/Timeline.h"
#include "events/dice/journey/JourneyNodes.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyBuild.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <string>

namespace {

constexpr int kTimelineEntry = 3609;
constexpr int kNodeNameEntry = 3624;
constexpr int kButtonEntry = 3744;
constexpr int kTextEntry = 3625;
constexpr int kTipEntry = 3626;
constexpr int kTipTextEntry = 3627;
constexpr int kSlotPrefixEntry = 3628;
constexpr int kTipRow = 14;
constexpr int kLoopEnd = 150;
constexpr int kLoopingGuideStep = 6;
constexpr float kIconScale = 0.39f;
constexpr int kIconOffset = 20;
constexpr float kTickSeconds = 1.0f;
constexpr float kTipGrow = 0.2f;
constexpr float kTipStay = 2.0f;

} // namespace

void NodeAsiaJourneyBuildCountdown::bindNode(engine::Node* node, engine::Node* screen) {
    node_ = node;
    // shared_from_this needs an owner, so the object has to come from create(). The join happens
    // before the null check on node, which means a missing timer node still leaves this child on
    // the screen, but without a tick.
    if (screen) {
        screen->addChild(shared_from_this(), 0, getEncString(kNodeNameEntry));
    }
    if (!node) {
        return;
    }
    timeline_ = runLayoutTimeline(node, kTimelineEntry);
    bindWidgetTouch(
        childByEntry(node, kButtonEntry), shared_from_this(),
        [this](engine::Widget* b, engine::TouchEventType type) { onButtonTouch(b, type); });
    text_ = journeyText(node, kTextEntry);
    tip_ = childByEntry(node, kTipEntry);
    if (tip_) {
        tip_->setScale(0.0f);
    }
    tipText_ = journeyText(tip_, kTipTextEntry);
    // Reward rows exist for buildings 0..6 only.
    const int i = LayerAsiaJourneyBuild::buildingIndex;
    if (i >= 0 && i < LayerAsiaJourneyBuild::kRewardBuildings && tip_) {
        for (int j = 0; j < LayerAsiaJourneyBuild::kRewardsPerBuilding; ++j) {
            // The reward arrays are flat with three entries to a building: building 2, reward 1 is
            // entry 3 * 2 + 1 = 7.
            const auto at = static_cast<std::size_t>(3 * i + j);
            engine::Node* slot =
                tip_->getChildByName(getEncString(kSlotPrefixEntry) + std::to_string(j));
            auto icon = slot ? ItemManager::createItemIcon(LayerAsiaJourneyBuild::rewardItems[at],
                                                           LayerAsiaJourneyBuild::rewardCounts[at],
                                                           kIconOffset, true)
                             : nullptr;
            if (icon) {
                icon->setScale(kIconScale);
                slot->addChild(icon);
            }
        }
    }
    onTick();
    schedule([this](float) { onTick(); }, kTickSeconds, "journey_build_countdown");
}

void NodeAsiaJourneyBuildCountdown::onTick() {
    const int left =
        LayerAsiaJourney::getBuildingRewardSecondsLeft(LayerAsiaJourneyBuild::buildingIndex);
    if (timeline_) {
        if (LayerAsiaJourney::getGuideStep() < kLoopingGuideStep) {
            timeline_->gotoFrameAndPause(0);
        } else if (timeline_->getCurrentFrame() == 0) {
            // The loop is started only from frame 0, where the early guide steps hold it. Starting
            // it on every tick would throw the animation back each second.
            timeline_->gotoFrameAndPlay(0, kLoopEnd, true);
        }
    }
    const std::string countdown = formatHms(left);
    setTextFitted(text_, countdown);
    setTextFitted(tipText_, journeyRow(kTipRow) + " " + countdown);
    // At zero the whole timer node is hidden, but the tick keeps running and shows it again if
    // time is left later.
    if (node_) {
        node_->setVisible(left > 0);
    }
}

void NodeAsiaJourneyBuildCountdown::onButtonTouch(engine::Widget* button,
                                                  engine::TouchEventType type) {
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound(PopupBase::kClickSound);
    if (tip_) {
        // A second tap during the show restarts it from scale 0. Without the stop, two sequences
        // would pull at the scale together. One full show lasts 0.2 + 2.0 + 0.2 = 2.4 seconds.
        tip_->stopAllActions();
        tip_->setScale(0.0f);
        tip_->runAction(engine::Sequence::create({engine::ScaleTo::create(kTipGrow, 1.0f),
                                                  engine::DelayTime::create(kTipStay),
                                                  engine::ScaleTo::create(kTipGrow, 0.0f)}));
    }
}
