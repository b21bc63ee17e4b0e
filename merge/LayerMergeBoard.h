#pragma once

// The merge board: 7 x 9 cells (the four of the bottom-right corner absent) on which the player
// drags items. It applies the drop rules of merge/MergeRules.h to its cells, throws out bubble
// copies, places spawned items, shakes a mergeable pair as a hint, and stores its items after
// every change ("merge_plate"), rebuilding the list of owned items that orders and builds read.

#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"

#include "engine/Geometry.h"
#include "engine/Node.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Timeline;
}

class ItemButtonStorage;
class ItemMergeInfoBar;
class SceneMerge;

/// One owned item of the board or the storage.
struct MergeItemData {
    int type = kMergeEmpty;
    int level = 0;
    int count = 1;
    bool operator==(const MergeItemData&) const = default;
};

class LayerMergeBoard : public engine::Layer {
public:
    static constexpr const char* kPlateKey = "merge_plate";
    static constexpr const char* kPlateChangedNotice = "merge_plate_data_change";

    /// The live board; empty once it is gone.
    static std::weak_ptr<LayerMergeBoard> instance;
    /// The owned items: the board's unbubbled items in board order, then every storage slot.
    static std::vector<MergeItemData> itemDatas;

    static std::shared_ptr<LayerMergeBoard> create();
    bool init();

    static engine::Vec2 cellPosition(float column, float row);
    /// The cell at a place, or null off the grid.
    NodeMergeCell* cellAt(int column, int row) const;
    /// Every cell as the rules see it, in board order.
    std::array<MergeCellRecord, kMergeCellCount> records() const;

    void refreshView();
    void hideSelectionFrame();
    void onItemDragged(engine::Vec2 from, engine::Vec2 worldPoint);
    void onItemDropped(engine::Vec2 from, engine::Vec2 worldPoint);
    /// The cells exchange their items; a bubble on one of them travels with its item.
    void swapItems(NodeMergeCell* a, NodeMergeCell* b);
    void spawnItems(int count, int maxLevel);
    /// A bubbled copy in a random empty cell, or null when none is empty.
    NodeMergeCell* spawnBubble(int type, int level);
    /// At least n usable cells are empty (true for n <= 0).
    bool hasEmptyCells(int n) const;
    /// The n-th empty usable cell exists (false for n <= 0).
    bool hasFreeCellCount(int n) const;
    /// Puts the item into the first empty cell; the caller stores the board.
    bool addItem(int type, int level);
    /// Empties the first unbubbled cell holding the item and stores the board.
    bool removeItem(int type, int level);
    /// Empties a usable cell that holds an item and stores the board.
    void clearCell(int column, int row);

    void saveBoard();
    /// Reads the stored board into the cells (false when there is none) and the bubbles back.
    bool loadBoard();
    /// Forgets the stored board and bubbles (a new season).
    static void reset();
    void findHintPairs();
    /// The hint clock: a pair shakes at the 1st and 3rd second of every idle 5-second cycle.
    void onTick(float dt);
    /// Offers the stored board's unbubbled items to the build icon's ready list.
    static void collectBuildReadyItems();
    void showMergeGuide();
    /// A rotating light for a cell: a spare one when a cell gave one back, else a new one.
    std::shared_ptr<engine::Node> takeRotateLight();
    /// Keeps a light a cell no longer shows (removed from its cell) for the next cell.
    void giveBackRotateLight(std::shared_ptr<engine::Node> light);

    /// Cell lists by column.
    std::array<std::array<std::shared_ptr<NodeMergeCell>, kMergeRows>, kMergeColumns> cells;
    float selectedColumn = -1.0f;
    float selectedRow = -1.0f;
    engine::Node* selectionFrame = nullptr;
    /// Two entries per pair of equal items.
    std::vector<NodeMergeCell*> hintPairs;
    float idleSeconds = 0.0f;
    int shakesLeft = 0;
    bool dragSoundPlayed = false;
    SceneMerge* owner = nullptr;
    ItemButtonStorage* storageButton = nullptr;

private:
    // Spare lights and their timeline: loading a layout reads and parses its file, and items of
    // chains 7 and 8 move between cells with every swap and spawn.
    std::vector<std::shared_ptr<engine::Node>> spareLights_;
    std::shared_ptr<engine::Timeline> lightTimeline_;

    bool hasSelection() const { return selectedColumn >= 0.0f && selectedRow >= 0.0f; }
    void select(const NodeMergeCell* cell);
    void dropSelectionOn(const NodeMergeCell* cell);
    ItemMergeInfoBar* infoBar() const;
    void fillFirstBoard();
    void applyStoredBubbles();
    void dropOnCell(NodeMergeCell* source, MergePlace place);
    void mergeInto(NodeMergeCell* source, NodeMergeCell* target);
    void throwBubbleCopy(const NodeMergeCell* target);
    void dropOffGrid(NodeMergeCell* source, engine::Vec2 worldPoint);
    void flyIn(NodeMergeCell* cell, int remaining);
};
