#pragma once

// The merge screen's bar about the selected cell: its item's name and level, what it merges into,
// its sell price and sell button, a bubbled item's buy price and seconds left, and the info button
// that opens the item's chain.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

class LayerMergeBoard;
class NodeMergeCell;

class ItemMergeInfoBar : public engine::Node {
public:
    enum Tag { kTagInfo = 0, kTagSell = 1, kTagBuy = 2 };

    static std::shared_ptr<ItemMergeInfoBar> create();

    /// The selected cell (none: nothing selected) and its place.
    NodeMergeCell* selectedCell = nullptr;
    float selectedColumn = 0.0f;
    float selectedRow = 0.0f;
    /// The button that frees a bubbled item, or none.
    engine::Node* bubbleBuyNode = nullptr;
    LayerMergeBoard* board = nullptr;

    void bindNode(engine::Node* node, engine::Node* parent);
    /// Stores the selection and redraws.
    void select(NodeMergeCell* cell, float column, float row);
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

    engine::Node* emptyPanel = nullptr;
    engine::Node* itemPanel = nullptr;
    engine::Node* stonePanel = nullptr;
    engine::Node* bubblePanel = nullptr;
    engine::Node* infoButton = nullptr;

private:
    void showPanel(engine::Node* panel);
    void drawItem(int type, int level);
    void drawStone(int level);
    void drawBubble(int level);
    void buyBubble();
    void sell();
    void showInfo();
};
