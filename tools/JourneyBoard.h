#pragma once

// The journey board as data: a small text map of its 376 cells and the layout files written from
// it at build time (the board with its cells, and one timeline file per building type).
//
// Map: one character per cell in board order; whitespace and lines starting with '#' are skipped.
//   S start (position 0 only)   . plain   c coin   h chest   0..6 buildings 0..6   E the last cell

#include <string>
#include <vector>

namespace tools {

inline constexpr int kJourneyMapCells = 376;

/// The cell types of a map (-1..10); false with a message naming the first fault: a length other
/// than 376, an unknown character, a start or last cell out of place, buildings missing, repeated
/// or out of order.
bool parseJourneyMap(const std::string& text, std::vector<int>& types, std::string& error);
/// The board layout: the start node and cells named "cell_" + (p - 1), each with its type as the
/// custom property (empty for plain cells), a coin mark on plain cells, a built mark on building
/// cells, the last cell's widgets and the piece.
std::string journeyBoardLayout(const std::vector<int>& types);
/// The timeline file of building type 3..9: frame 0 not built, frame 49 built.
std::string journeyBuildingTimeline(int type);
/// The board's height in points (the scroll view's inner height).
float journeyBoardHeight();

} // namespace tools
