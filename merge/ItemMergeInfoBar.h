#pragma once

// The merge screen's bar about the selected cell: its item, its sell and its bubble buy.

#include "engine/Node.h"

class NodeMergeCell;

class ItemMergeInfoBar : public engine::Node {
public:
    /// The selected cell (none: nothing selected) and its place.
    NodeMergeCell* selectedCell = nullptr;
    float selectedColumn = 0.0f;
    float selectedRow = 0.0f;
    /// The button that frees a bubbled item, or none.
    engine::Node* bubbleBuyNode = nullptr;

    /// Stores the selection and redraws.
    void select(NodeMergeCell* cell, float column, float row);
    void refreshView() {}
};
