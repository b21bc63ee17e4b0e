/*
 * Attaches effects, trails and timers to a node tree and computes positions for rows and curved
 * paths. Timing is done by actions running on the nodes themselves, so removing a node also ends
 * the waits on it. The pointers returned are borrowed: the effects and the delay helper remove
 * themselves when done, so a caller must not hold on to them past that time. The position
 * functions keep no state and touch no node.
 */
#include "foundation/NodeHelpers.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Node.h"
#include "engine/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Turns frame counts into seconds for the waits below, which therefore match timelines that play
// at this rate.
constexpr float kFramesPerSecond = 60.0f;

constexpr float kTrailFade = 0.3f;
constexpr float kTrailMinSegment = 5.0f;
constexpr float kTrailStroke = 50.0f;
constexpr const char* kTrailTexture = "pumpkin/examination/inte_reflection.png";
constexpr const char* kTrailParticles[] = {"alone/braz_roll.plist", "alone/braz_fossil.plist"};

// The fly paths were tuned with these rounded constants; keep them for the same curves.
constexpr float kDegreesPerRadian = 360.0f / 6.283185f;
constexpr float kRadiansPerDegree = 2.0f * 3.1415925f / 360.0f;

// Goes the share along of the way, then steps aside by side times the distance, in the way's
// direction turned by turnDegrees. From (0, 0) to (100, 0) with side 0.5, along 0.5 and -90
// degrees the result is about (50, -50). When both ends are equal the distance is 0 and the result
// is from.
engine::Vec2 curveControlPoint(engine::Vec2 from, engine::Vec2 to, float side, float along,
                               float turnDegrees) {
    const engine::Vec2 d = to - from;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y) * side;
    const float degrees = std::atan2(d.y, d.x) * kDegreesPerRadian + turnDegrees;
    const float radians = degrees * kRadiansPerDegree;
    return from + d * along + engine::Vec2(std::cos(radians), std::sin(radians)) * distance;
}

} // namespace

engine::ParticleSystem* addParticleEffect(engine::Node* parent, const std::string& plist,
                                          engine::Vec2 position, engine::Vec2 anchor, float scale) {
    if (!parent) {
        return nullptr;
    }
    auto particles = engine::ParticleSystem::create(plist);
    particles->setAnchorPoint(anchor);
    particles->setPosition(position);
    particles->setScale(scale);
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles);
    return particles.get();
}

engine::MotionStreak* addFlyTrail(engine::Node* node, engine::Vec2 position,
                                  const std::shared_ptr<engine::Action>& action) {
    // Without an action nothing is added at all, not even a trail that stands still.
    if (!node || !action) {
        return nullptr;
    }
    auto streak = engine::MotionStreak::create(kTrailFade, kTrailMinSegment, kTrailStroke,
                                               engine::Color3B::white(), kTrailTexture);
    streak->setBlendFunc({engine::kBlendOne, engine::kBlendOne});
    streak->setPosition(position);
    node->addChild(streak);
    // The streak runs the caller's action object itself, so the particle systems below take
    // clones; otherwise the three nodes would share one action's progress. Nothing here removes
    // the three nodes: that is left to the action or to node's owner.
    streak->runAction(action);
    for (const char* file : kTrailParticles) {
        auto particles = engine::ParticleSystem::create(file);
        particles->setPosition(position);
        node->addChild(particles);
        particles->runAction(action->clone());
    }
    return streak.get();
}

engine::Node* playLayoutEffect(engine::Node* parent, const std::string& layoutPath, int frames,
                               engine::Vec2 position) {
    if (!parent) {
        return nullptr;
    }
    std::shared_ptr<engine::Node> effect = engine::loadLayout(layoutPath);
    if (!effect) {
        return nullptr;
    }
    effect->setPosition(position);
    parent->addChild(effect);
    // A layout without a usable timeline still goes away on time.
    if (auto timeline = engine::loadTimeline(layoutPath)) {
        effect->runAction(timeline);
        timeline->gotoFrameAndPlay(0, frames, false);
    }
    // Runs beside the timeline rather than waiting for its end: 90 frames give 1.5 seconds, and a
    // negative count is treated as 0. Stopping all actions of the effect would also stop this
    // removal, and the node would stay.
    effect->runAction(
        engine::Sequence::create(engine::DelayTime::create(std::max(0, frames) / kFramesPerSecond),
                                 engine::RemoveSelf::create()));
    return effect.get();
}

void scheduleTimelineLoop(engine::Node* node, const std::shared_ptr<engine::Timeline>& timeline,
                          int loopStart, int loopEnd, int startFrame) {
    if (!node || !timeline) {
        return;
    }
    // Subtracts in 64 bits so that extreme frame numbers cannot overflow. With loopStart 120 and
    // startFrame 30 the wait is 1.5 seconds; a startFrame past loopStart gives no wait.
    const float delay = static_cast<float>(std::max<int64_t>(0, int64_t{loopStart} - startFrame)) /
                        kFramesPerSecond;
    // Held weakly so that the pending callback does not keep the timeline alive; if it is gone by
    // then, nothing happens.
    std::weak_ptr<engine::Timeline> weak = timeline;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::CallFunc::create([weak, loopStart, loopEnd] {
                                                 if (auto t = weak.lock()) {
                                                     t->gotoFrameAndPlay(loopStart, loopEnd, true);
                                                 }
                                             })));
}

engine::Node* runAfterDelay(engine::Node* node, std::function<void()> callback, float delay) {
    if (!node) {
        return nullptr;
    }
    // Each call has its own helper, so several delays on one node run independently and one can be
    // cancelled by removing its helper. The callback comes before the removal in the sequence, so
    // the helper is still attached while it runs.
    auto helper = engine::Node::create();
    node->addChild(helper);
    helper->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                               engine::CallFunc::create(std::move(callback)),
                                               engine::RemoveSelf::create()));
    return helper.get();
}

void stopNodeActions(engine::Node* node) {
    if (node) {
        node->stopAllActions();
    }
}

void setNodeShown(engine::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

void moveNodeY(engine::Node* node, float dy) {
    if (node) {
        node->setPositionY(node->getPositionY() + dy);
    }
}

engine::Vec2 rowSlotPosition(engine::Vec2 centre, int index, int count, int spacing) {
    // Whole-number halving: a spacing of 75 gives 37.
    const int half = spacing / 2;
    switch (count) {
    case 1:
        return centre;
    case 2:
        return {centre.x + (index == 0 ? -half : half), centre.y};
    case 3:
        return {centre.x + static_cast<float>(int64_t{spacing} * (index - 1)), centre.y};
    default:
        // Centres the row for four or more: with count 4 and spacing 100 index 0 lies at 100 - 50
        // - 200 = -150 and index 3 at 400 - 50 - 200 = 150 from the centre. The 64-bit products
        // keep large values from overflowing.
        return {centre.x + static_cast<float>(int64_t{spacing} * (index + 1) - half -
                                              int64_t{spacing} * count / 2),
                centre.y};
    }
}

engine::Vec2 curveControlPointAt(engine::Vec2 from, engine::Vec2 to, float side, float along) {
    return curveControlPoint(from, to, side, along, -90.0f);
}

engine::Vec2 curveControlPointAtMirrored(engine::Vec2 from, engine::Vec2 to, float side,
                                         float along) {
    return curveControlPoint(from, to, side, along, 90.0f);
}
