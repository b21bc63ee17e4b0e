#pragma once

// One cell of the merge board: its item's picture, the drag of the item with the finger, the merge
// marker, the bubble that may cover the item for 60 s (and the process-wide list of bubbles), the
// rotating light of chains 7 and 8 and the badge of items the current build needs. The rules are
// merge/MergeRules.h.

#include "merge/MergeRules.h"

#include "engine/Geometry.h"
#include "engine/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Touch;
}

class LayerMergeBoard;

/// The rotating light of chains 7 and 8: a layout of the string table and its last looped frame.
constexpr int kRotateLightEntry = 3146;
constexpr int kRotateLightLastFrame = 80;

/// A layout of the string table's entry with its timeline looping frames 0..lastFrame; an empty
/// node when the file is missing (the engine records it).
std::shared_ptr<engine::Node> loadMergeLoopLayout(int entry, int lastFrame);

class NodeMergeCell : public engine::Node {
public:
    static constexpr auto names = mergeItemNames;
    static constexpr auto maxLevels = mergeMaxLevels;
    static constexpr auto sellPrices = mergeSellPrices;
    static constexpr auto buyPrices = mergeBuyPrices;
    /// The live bubbles of the board, at most one per cell.
    static std::vector<MergeBubble> bubblesEndTime;

    static std::shared_ptr<NodeMergeCell> create();
    bool init();

    void setup(int type, int level, engine::Vec2 place, LayerMergeBoard* board);
    void onTick(float dt);
    void setItem(int type, int level);
    /// Empties the cell (the level stays) and puts it back on its place.
    void clearItem();
    void refreshView();
    /// Raises the item one level, or at its chain's top into a longer chain in play; false when
    /// nothing could be done.
    bool mergeUp();

    static bool isBubbleResult(int type, int level);
    static std::string itemSpritePath(int type, int level);

    void setBubble(bool on, bool save, int seconds);
    /// The bubble is bought or expired: it fades away, the item stays.
    void popBubble();
    static void addBubbleData(int column, int row, int seconds);
    static int bubbleSecondsLeft(int column, int row);
    static void removeExpiredBubbles();
    static void saveBubbles();
    static void loadBubbles();

    void showMergePreview();
    void hideMergePreview();
    void returnToPlace();
    void shake();

    /// What the rules see of this cell.
    MergeCellRecord record() const { return {type, level, hasBubble}; }
    int columnIndex() const { return static_cast<int>(column); }
    int rowIndex() const { return static_cast<int>(row); }
    bool isPreviewShown() const;

    LayerMergeBoard* board = nullptr;
    engine::Vec2 touchStart;
    engine::Sprite* itemSprite = nullptr;
    engine::Node* buildBadge = nullptr;
    bool hasBubble = false;
    engine::Node* rotateLight = nullptr;
    int level = 0;
    /// Counts the ticks; nothing reads it.
    int tickCount = 0;
    engine::Node* bubbleNode = nullptr;
    int type = kMergeEmpty;
    float column = 0.0f;
    float row = 0.0f;

private:
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    /// Adds the child that make builds when wanted and missing; removes it when not wanted.
    void toggleChild(bool wanted, engine::Node*& slot, const char* name,
                     const std::function<std::shared_ptr<engine::Node>()>& make);
    void refreshRotateLight();
    void refreshBuildBadge();
};
