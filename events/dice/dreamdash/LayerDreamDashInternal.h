#pragma once

// What the dream dash's board files and its stage map share: fixed points and frames of the board
// and its popups, and small node helpers (defined in LayerDreamDash.cpp). Private to the event.

#include "engine/Geometry.h"

#include <memory>
#include <string>

namespace engine {
class Node;
class Timeline;
} // namespace engine

namespace dreamdash {

// Points, scales and frames that more than one of the board's files use.
inline constexpr engine::Vec2 kBoardCentre{360.0f, 640.0f};
inline constexpr float kToolScale = 0.5f;
inline constexpr int kCloseStart = 335;
inline constexpr engine::Vec2 kRollButtonAt{253.7f, -605.0f};
inline constexpr engine::Vec2 kNoDiceAt{195.05f, -497.35f};
inline constexpr int kPopupOpenEnd = 36;
inline constexpr int kPopupLoopEnd = 335;
inline constexpr float kPopupLoopDelay = 0.6f;

// Node helpers.
std::string numbered(const char* prefix, int n);
engine::Vec2 tallAware(engine::Vec2 p);
engine::Vec2 worldOf(engine::Node* node);
std::string prizeText(int prize);
// Loops frames openEnd..loopEnd of a board popup's timeline after its opening, while it lives.
void loopAfterOpening(engine::Node* popup, const std::shared_ptr<engine::Timeline>& timeline,
                      int openEnd, float delay);
std::shared_ptr<engine::Timeline> runOwnTimeline(engine::Node* node, int entry, int start, int end);

} // namespace dreamdash
