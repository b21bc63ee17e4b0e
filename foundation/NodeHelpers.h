#pragma once

// Small node functions the screens share: one-shot particle and layout effects, fly trails,
// timeline loops, delayed callbacks, row slots and the control points of curved fly paths.
// Every function that adds a node returns it (owned by its parent), or null when it adds none.

#include "engine/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Action;
class MotionStreak;
class Node;
class ParticleSystem;
class Timeline;
} // namespace engine

/// A particle system of the file at position with anchor and scale, added to parent; it removes
/// itself when it has finished.
engine::ParticleSystem* addParticleEffect(engine::Node* parent, const std::string& plist,
                                          engine::Vec2 position, engine::Vec2 anchor, float scale);

/// A white additive motion streak at position running action, followed by two trail particle
/// systems at position, each running its own copy of action; returns the streak.
engine::MotionStreak* addFlyTrail(engine::Node* node, engine::Vec2 position,
                                  const std::shared_ptr<engine::Action>& action);

/// The layout at position, its timeline played once from frame 0 to frames; the node removes
/// itself after frames / 60 s. Null when the layout is missing.
engine::Node* playLayoutEffect(engine::Node* parent, const std::string& layoutPath, int frames,
                               engine::Vec2 position);

/// After (loopStart - startFrame) / 60 s the timeline loops frames loopStart..loopEnd; the wait
/// runs on node. Nothing when node or timeline is null.
void scheduleTimelineLoop(engine::Node* node, const std::shared_ptr<engine::Timeline>& timeline,
                          int loopStart, int loopEnd, int startFrame);

/// An empty child of node that waits delay seconds, calls callback and removes itself; removing
/// node first drops the callback.
engine::Node* runAfterDelay(engine::Node* node, std::function<void()> callback, float delay);

/// Stops every action of node.
void stopNodeActions(engine::Node* node);

/// Shows or hides node; nothing when node is null.
void setNodeShown(engine::Node* node, bool shown);

/// Moves node by dy along y; nothing when node is null.
void moveNodeY(engine::Node* node, float dy);

/// The point of slot index of count items spaced spacing apart about centre (y is centre's).
engine::Vec2 rowSlotPosition(engine::Vec2 centre, int index, int count, int spacing);

/// The control point at along of the way from from to to, set off side times the distance to
/// the right of the way (turned -90 degrees).
engine::Vec2 curveControlPointAt(engine::Vec2 from, engine::Vec2 to, float side, float along);
/// The same, set off to the left (turned +90 degrees).
engine::Vec2 curveControlPointAtMirrored(engine::Vec2 from, engine::Vec2 to, float side,
                                         float along);
