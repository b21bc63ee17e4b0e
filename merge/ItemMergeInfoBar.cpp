#include "merge/ItemMergeInfoBar.h"

void ItemMergeInfoBar::select(NodeMergeCell* cell, float column, float row) {
    selectedCell = cell;
    selectedColumn = column;
    selectedRow = row;
    refreshView();
}
