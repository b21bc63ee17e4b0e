/*
 * Turns a text map of a board into its JSON layout. parseJourneyMap reads one type number per
 * character and checks the count and order; journeyBoardLayout takes such a list, places the cells
 * on a snaking path and nests them under the board node. journeyBuildingTimeline makes a separate
 * animation document that acts on the "built" node of a building cell. The JSON is joined from
 * strings without escaping, so names and fragments must already be valid JSON text.
 */
#include "tools/JourneyBoard.h"

#include <cstdio>
#include <string>

namespace tools {

namespace {

constexpr int kColumns = 8;
constexpr float kColumnWidth = 80.0f;
constexpr float kRowHeight = 110.0f;
constexpr float kMarginX = 80.0f;
constexpr float kMarginBottom = 150.0f;
constexpr float kMarginTop = 250.0f;
constexpr int kStart = -1;
// The seven buildings take types 3 to 9, so this is also the value nextBuilding reaches once all
// of them are placed.
constexpr int kLast = 10;
constexpr int kFirstBuilding = 3;

int typeOf(char c) {
    switch (c) {
    case 'S':
        return kStart;
    case '.':
        return 0;
    case 'c':
        return 1;
    case 'h':
        return 2;
    case 'E':
        return kLast;
    default:
        // Digit '4' becomes type 7. The -2 marks an unknown character, since -1 is already the
        // start.
        return c >= '0' && c <= '6' ? kFirstBuilding + (c - '0') : -2;
    }
}

bool checkOrder(const std::vector<int>& types, std::string& error) {
    int nextBuilding = kFirstBuilding;
    for (std::size_t p = 0; p < types.size(); ++p) {
        const int t = types[p];
        const bool first = p == 0;
        const bool last = p + 1 == types.size();
        // Each comparison works both ways: it refuses a start or end in the wrong cell as well as
        // a first or last cell without one.
        if ((t == kStart) != first || (t == kLast) != last) {
            error = "cell " + std::to_string(p) + ": the start must be cell 0 and E the last cell";
            return false;
        }
        if (t >= kFirstBuilding && t < kLast) {
            // The digits must appear as 0, 1, 2 and so on, with other cells allowed between them.
            // A repeated digit fails because the expected type has already moved on.
            if (t != nextBuilding) {
                error = "cell " + std::to_string(p) + ": buildings must come once each, in order";
                return false;
            }
            ++nextBuilding;
        }
    }
    if (nextBuilding != kLast) {
        error =
            "the map holds " + std::to_string(nextBuilding - kFirstBuilding) + " of 7 buildings";
        return false;
    }
    return true;
}

std::string point(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "[%.0f, %.0f]", static_cast<double>(x),
                  static_cast<double>(y));
    return text;
}

// Odd rows run right to left, so the path continues straight up at each turn: cell 7 lies at (640,
// 150) and cell 8 at (640, 260).
std::string cellPosition(int p) {
    const int row = p / kColumns;
    const int inRow = p % kColumns;
    // The path snakes upwards, row by row.
    const int column = row % 2 == 0 ? inRow : kColumns - 1 - inRow;
    return point(kMarginX + static_cast<float>(column) * kColumnWidth,
                 kMarginBottom + static_cast<float>(row) * kRowHeight);
}

// extra holds finished JSON members and children finished nodes separated by commas; each adds
// nothing when empty.
std::string node(const std::string& type, const std::string& name, const std::string& extra = {},
                 const std::string& children = {}) {
    std::string out = R"({"type": ")" + type + R"(", "name": ")" + name + '"';
    if (!extra.empty()) {
        out += ", " + extra;
    }
    if (!children.empty()) {
        out += R"(, "children": [)" + children + "]";
    }
    return out + "}";
}

std::string lastCellWidgets() {
    return node("Sprite", "last_building") + ",\n" +
           node("Sprite", "finished_badge", R"("position": [0, 60])") + ",\n" +
           node("Node", "last_bubble", R"("position": [0, 120])",
                node("Text", "last_bubble_text", R"("size": [200, 60], "fontSize": 22)")) +
           ",\n" + node("Text", "bank_text_last", R"("position": [0, -50], "size": [120, 30])") +
           ",\n" + node("LoadingBar", "last_progress", R"("position": [0, -80])") + ",\n" +
           node("Text", "last_progress_text", R"("position": [0, -80], "size": [100, 28])") +
           ",\n" + node("Node", "token_target", R"("position": [0, 30])") + ",\n" +
           node("Node", "burst", R"("visible": false)");
}

std::string cell(int p, int type) {
    const std::string where = R"("position": )" + cellPosition(p) + R"(, "size": [70, 70])";
    if (p == 0) {
        return node("Node", "start", where);
    }
    // The start has no number, so map cell 1 is named cell_0.
    const std::string name = "cell_" + std::to_string(p - 1);
    // A plain cell goes without the property; other types store their number as text.
    const std::string property =
        type == 0 ? std::string{} : R"(, "ComExtensionData": ")" + std::to_string(type) + '"';
    std::string children;
    if (type == 0) {
        children = node("Sprite", "coin_mark", R"("visible": false)");
    } else if (type >= kFirstBuilding && type < kLast) {
        children = node("Sprite", "built", R"("visible": false)");
    } else if (type == kLast) {
        children = lastCellWidgets();
    }
    return node("Node", name, where + property, children);
}

} // namespace

bool parseJourneyMap(const std::string& text, std::vector<int>& types, std::string& error) {
    types.clear();
    std::size_t lineStart = 0;
    // The <= lets a final line without a newline be read. A text ending in a newline yields one
    // more empty line, which adds no cells.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // Only a # in the first column starts a comment; further along it is an unknown character.
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        for (char c : line) {
            if (c == ' ' || c == '\t' || c == '\r') {
                continue;
            }
            const int type = typeOf(c);
            if (type == -2) {
                error = "cell " + std::to_string(types.size()) + ": unknown character '" +
                        std::string(1, c) + "'";
                return false;
            }
            types.push_back(type);
        }
    }
    // Tested before the order, so checkOrder sees a full list. On failure types keeps what was
    // read so far.
    if (types.size() != kJourneyMapCells) {
        error = "the map holds " + std::to_string(types.size()) + " cells, not 376";
        return false;
    }
    return checkOrder(types, error);
}

float journeyBoardHeight() {
    // Rounds up to whole rows: 376 cells in rows of 8 make 47, and the height is 150 + 46 * 110 +
    // 250 = 5460.
    const int rows = (kJourneyMapCells + kColumns - 1) / kColumns;
    return kMarginBottom + static_cast<float>(rows - 1) * kRowHeight + kMarginTop;
}

std::string journeyBoardLayout(const std::vector<int>& types) {
    std::string cells;
    for (std::size_t p = 0; p < types.size(); ++p) {
        cells += (p == 0 ? "\n" : ",\n") + cell(static_cast<int>(p), types[p]);
    }
    // The leading comma relies on at least one cell having been written before it.
    cells += ",\n" + node("Sprite", "piece", R"("zOrder": 10)");
    const std::string size =
        R"("size": [720, )" + std::to_string(static_cast<int>(journeyBoardHeight())) + "]";
    return "{\"root\": " + node("Node", "board", size, cells) + "}\n";
}

// The track's node name must match the child that cell() gives to buildings. It stays hidden until
// frame 49, the last of the animation.
std::string journeyBuildingTimeline(int type) {
    return R"({"root": {"type": "Node", "name": "building_)" + std::to_string(type) +
           R"("}, "timeline": {"duration": 50, "animations": [{"name": "build", "start": 0, "end": 49}],)"
           R"( "tracks": [{"node": "built", "visible": [{"frame": 0, "value": false}, {"frame": 49, "value": true}]}]}})"
           "\n";
}

} // namespace tools
