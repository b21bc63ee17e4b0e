#pragma once

// The roll and token effects the journey's board and building screen share: the die's jump, the
// particles at the dice counter, one progress token's flight, the pulse of its target, the burst
// at the last token, and the timelines' "play unless already there".

#include "engine/Geometry.h"

#include <functional>
#include <memory>

namespace engine {
class Action;
class Node;
class Timeline;
} // namespace engine

/// The home scene's buttons blocked (false) or reacting again (true), when there is one.
void journeySetHomeTouchable(bool touchable);
/// Plays start..end unless the timeline already stands at end.
void journeyPlayUnlessAt(engine::Timeline* timeline, int start, int end);
void journeyStandAt(engine::Timeline* timeline, int frame);
/// A roll's start, on the board or the building screen: the roll guard and the home scene's
/// guard set, a die spent and counted, the particles at the dice counter, the hint put away.
void journeyBeginRoll(engine::Node* diceCounter, engine::Node* hintBubble);
/// The die jumps in place while the node under it shrinks and fades; landed follows the jump
/// (at once without a die).
void journeyJumpDie(engine::Node* die, engine::Node* underDie, std::function<void()> landed);
/// The roll's face drawn and stored as the last face; answers its value.
int journeyDrawFace();
/// Seconds between two tokens of a roll of count.
float journeyTokenStep(int count);
/// Token k of a roll flies from `from` to `to` in parent's space, arcing jumpHeight high, and
/// calls arrived as it lands.
void journeyFlyToken(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, int k, float step,
                     float jumpHeight, std::function<void()> arrived);
/// A token target's pulse.
void journeyPulse(engine::Node* target);
/// The burst at the last token.
void journeyBurst(engine::Node* burst);
