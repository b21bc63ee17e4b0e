#pragma once

// What the journey's screens share when they dress a loaded layout: the journey's text table,
// texts by row, world positions and the tall-screen shifts.

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

inline constexpr const char* kJourneyTable = "display_asia_journey.csv";

/// The text of a row of the journey's table.
inline std::string journeyRow(int row) {
    return CsvTextTable::getString(kJourneyTable, row);
}

/// The Text child of parent named by entry, or null.
inline engine::Text* journeyText(engine::Node* parent, int entry) {
    return dynamic_cast<engine::Text*>(childByEntry(parent, entry));
}

/// Sets a text to a row of the journey's table on lines lines (1: fitted on one line).
inline void setJourneyRow(engine::Text* text, int row, int lines = 1) {
    if (lines <= 1) {
        setTextFitted(text, journeyRow(row));
    } else {
        setTextLines(text, journeyRow(row), lines);
    }
}

/// A node's position in the world; the origin for a node without a parent.
inline engine::Vec2 journeyWorldOf(engine::Node* node) {
    return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                     : engine::Vec2{};
}

/// Moves node by dy on a tall screen.
inline void journeyShiftOnTall(engine::Node* node, float dy) {
    if (node && isTallScreen()) {
        node->setPositionY(node->getPositionY() + dy);
    }
}
