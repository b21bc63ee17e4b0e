/*
 * Plays the effects of a roll and makes the state changes tied to its start and its draw. A roll
 * begins with journeyBeginRoll, and the landed and arrived callbacks let the caller go on once the
 * die or a token has come down. No state is kept here: the running flag, the dice and the last
 * face belong to LayerAsiaJourney. Nothing here clears isRunning, so ending the roll and giving
 * the home scene its touches back is up to the caller.
 */
#include "events/dice/journey/JourneyEffects.h"

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Timeline.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr engine::Vec2 kRollParticlePosition{35.0f, 36.0f};
constexpr float kDieHalfJump = 0.3f;
constexpr float kDieJumpScale = 1.5f;
constexpr float kDieJumpHeight = 150.0f;
constexpr float kUnderDieScale = 0.3f;
constexpr std::uint8_t kUnderDieOpacity = 20;
constexpr const char* kTokenFrame = "lead/palette/login/alth_binary.png";
constexpr float kTokenSpread = 1.2f;
constexpr float kTokenMaxStep = 0.2f;
constexpr float kTokenFlight = 0.76666665f;
constexpr float kTokenHalfFlight = 0.38333333f;
constexpr float kTokenPulse = 0.05f;
constexpr float kBurstSeconds = 0.5f;
constexpr float kHintShrink = 0.2f;

} // namespace

void journeySetHomeTouchable(bool touchable) {
    if (auto home = SceneHome::instance.lock()) {
        home->setTouchable(touchable);
    }
}

void journeyPlayUnlessAt(engine::Timeline* timeline, int start, int end) {
    // Only the end frame counts as already there; a timeline standing or playing anywhere else
    // restarts from start.
    if (timeline && timeline->getCurrentFrame() != end) {
        timeline->gotoFrameAndPlay(start, end, false);
    }
}

void journeyStandAt(engine::Timeline* timeline, int frame) {
    if (timeline) {
        timeline->gotoFrameAndPause(frame);
    }
}

void journeyBeginRoll(engine::Node* diceCounter, engine::Node* hintBubble) {
    LayerAsiaJourney::isRunning = true;
    playSound("qx_iso_boon");
    journeySetHomeTouchable(false);
    LayerAsiaJourney::addDice(-1);
    LayerAsiaJourney::addTaskProgress(RollDice, 1);
    // A scale of 0 means the hint is already put away. Otherwise its running actions are stopped
    // first, as they could scale it up again.
    if (hintBubble && hintBubble->getScale() > 0.0f) {
        hintBubble->stopAllActions();
        hintBubble->runAction(engine::ScaleTo::create(kHintShrink, 0.0f));
    }
    if (!diceCounter) {
        return;
    }
    for (const char* plist : {"leave/ub_par_flight.plist", "leave/ub_und_should.plist"}) {
        addParticleEffect(diceCounter, plist, kRollParticlePosition, {0.5f, 0.5f}, 1.0f);
    }
}

// Both nodes share one rhythm of two 0.3 s halves: the lower one is smallest and faintest while
// the die is at its height, and back to full as it lands after 0.6 s.
void journeyJumpDie(engine::Node* die, engine::Node* underDie, std::function<void()> landed) {
    if (underDie) {
        underDie->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::ScaleTo::create(kDieHalfJump, kUnderDieScale),
                                    engine::FadeTo::create(kDieHalfJump, kUnderDieOpacity)}),
             engine::Spawn::create({engine::ScaleTo::create(kDieHalfJump, 1.0f),
                                    engine::FadeTo::create(kDieHalfJump, 255)})}));
    }
    if (!die) {
        // Keeps the roll going without a die. The callback then runs before this function returns,
        // so the caller must have its state ready before the call.
        landed();
        return;
    }
    die->runAction(engine::Spawn::create(
        {engine::Sequence::create({engine::ScaleTo::create(kDieHalfJump, kDieJumpScale),
                                   engine::ScaleTo::create(kDieHalfJump, 1.0f)}),
         engine::Sequence::create(
             {engine::JumpBy::create(2.0f * kDieHalfJump, {0.0f, 0.0f}, kDieJumpHeight, 1),
              engine::CallFunc::create(std::move(landed))})}));
}

int journeyDrawFace() {
    const int face = std::rand() % kJourneyFaceCount;
    // The index is stored, not the value: index 7 stands for 20 points, or 40 among the super
    // faces. Storing the value would break the later lookup.
    LayerAsiaJourney::setLastFace(face);
    return LayerAsiaJourney::getFaceValue(face);
}

float journeyTokenStep(int count) {
    // Keeps a big roll from dragging on: 3 tokens are held to 0.2 s apart, 10 come every 0.12 s
    // and 40 every 0.03 s. A count below 1 is taken as 1, which avoids a division by zero.
    return std::min(kTokenSpread / static_cast<float>(std::max(count, 1)), kTokenMaxStep);
}

void journeyFlyToken(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, int k, float step,
                     float jumpHeight, std::function<void()> arrived) {
    auto token = engine::Sprite::createWithSpriteFrameName(kTokenFrame);
    token->setPosition(from);
    token->setScale(0.3f);
    // Hidden until its turn, since the token joins parent at once but waits step × k: token 5 at a
    // step of 0.12 s appears after 0.6 s and lands about 0.77 s later.
    token->setVisible(false);
    parent->addChild(token);
    token->runAction(engine::Sequence::create(
        {engine::DelayTime::create(step * static_cast<float>(k)),
         engine::CallFunc::create([] { playSound("qx_nin_barn"); }), engine::Show::create(),
         engine::Spawn::create(
             {engine::JumpTo::create(kTokenFlight, to, jumpHeight, 1),
              engine::Sequence::create({engine::ScaleTo::create(kTokenHalfFlight, 0.5f),
                                        engine::ScaleTo::create(kTokenHalfFlight, 0.2f)})}),
         engine::CallFunc::create(std::move(arrived)), engine::RemoveSelf::create()}));
}

void journeyPulse(engine::Node* target) {
    if (!target) {
        return;
    }
    // Tokens can land closer together than the 0.1 s a pulse takes, so each pulse drops the one
    // before and starts again from full size.
    target->stopAllActions();
    target->setScale(1.0f);
    target->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kTokenPulse, 1.05f), engine::ScaleTo::create(kTokenPulse, 1.0f)}));
}

void journeyBurst(engine::Node* burst) {
    if (!burst) {
        return;
    }
    // A finished burst is left hidden, at double size and fully transparent, so everything is set
    // back before it plays again.
    burst->stopAllActions();
    burst->setScale(0.5f);
    burst->setOpacity(255);
    burst->setVisible(true);
    burst->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(kBurstSeconds, 2.0f),
                                engine::FadeTo::create(kBurstSeconds, 0)}),
         engine::Hide::create()}));
}
