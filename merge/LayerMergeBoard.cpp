/*
 * Runs the merge grid: it builds the cells, resolves drags and drops, spawns items and bubbles,
 * and loads and stores the plate. A drop is judged by mergeDropOutcome on plain records of the
 * cells, and the board then carries out the verdict. saveBoard is where the cells become visible
 * to the rest of the game: it rebuilds itemDatas, posts the change notice, writes the plate text
 * and finds the hint pairs anew. The selection is a pair of coordinates, and refreshView passes it
 * on to the frame and the info bar.
 */
#include "merge/LayerMergeBoard.h"

#include "merge/ItemButtonStorage.h"
#include "merge/ItemMergeBuildIcon.h"
#include "merge/ItemMergeInfoBar.h"
#include "merge/LayerMergeBuild.h"
#include "merge/LayerMergeSet.h"
#include "merge/LayerMergeStorage.h"
#include "merge/SceneMerge.h"

#include "engine/Actions.h"
#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerGuide.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// [SECTION] creation
// [SECTION] selection and drag preview
// [SECTION] the drop
// [SECTION] spawns and bubbles
// [SECTION] items placed and taken by other screens
// [SECTION] storage, hints, ready items, guide

std::weak_ptr<LayerMergeBoard> LayerMergeBoard::instance;
// One entry per owned item: those on the board without a bubble, then the stored ones. saveBoard
// rebuilds the list from scratch, so entries added from elsewhere last until the next save.
std::vector<MergeItemData> LayerMergeBoard::itemDatas;

namespace {

constexpr int kSelectionFrameEntry = 3071;
constexpr int kSelectionFrameLastFrame = 60;
constexpr int kSpawnEffectEntry = 3073;
constexpr int kSpawnEffectFrames = 60;
constexpr engine::Vec2 kChestSpot{531.0f, 115.0f};
constexpr float kSpawnStagger = 0.1f;
constexpr float kSpawnDelay = 1.0f / 3.0f;
constexpr int kHintCycleSeconds = 5;
constexpr int kShakesPerCycle = 5;
constexpr float kBubbleJumpHeight = 100.0f;

const char* kBubblesKey = "merge_bubbles";

} // namespace

// [SECTION] creation -----------------------------------------------------------------------------

std::shared_ptr<LayerMergeBoard> LayerMergeBoard::create() {
    auto board = std::make_shared<LayerMergeBoard>();
    return board->init() ? board : nullptr;
}

// The cells have to exist before loadBoard, which fills them in place. A plate that cannot be
// parsed is replaced by the first board.
bool LayerMergeBoard::init() {
    selectedColumn = -1.0f;
    selectedRow = -1.0f;
    auto frame = loadMergeLoopLayout(kSelectionFrameEntry, kSelectionFrameLastFrame);
    frame->setVisible(false);
    selectionFrame = frame.get();
    // Order 1 puts the frame above the cells, which are added at the default order 0.
    addChild(frame, 1);
    for (int row = 0; row < kMergeRows; ++row) {
        for (int column = 0; column < kMergeColumns; ++column) {
            auto cell = NodeMergeCell::create();
            const engine::Vec2 place{static_cast<float>(column), static_cast<float>(row)};
            cell->setup(kMergeEmpty, 0, place, this);
            cell->setPosition(cellPosition(place.x, place.y));
            addChild(cell);
            // The array is indexed by column first, although the loops run row by row.
            cells[column][row] = cell;
        }
    }
    if (!loadBoard()) {
        fillFirstBoard();
    }
    // Saved at once, so that itemDatas, the hint pairs and the stored text match the cells after a
    // first fill or after bubbles that ran out.
    saveBoard();
    ItemMergeBuildIcon::finishedItems.clear();
    ItemMergeBuildIcon::refreshReadyItems();
    // Published after the loading, so a listener to the notice from the save above cannot yet
    // reach this board through instance.
    instance = std::static_pointer_cast<LayerMergeBoard>(self());
    idleSeconds = 0.0f;
    shakesLeft = 0;
    dragSoundPlayed = false;
    schedule([this](float dt) { onTick(dt); }, 1.0f, "LayerMergeBoard::onTick");
    return true;
}

void LayerMergeBoard::fillFirstBoard() {
    const MergeBoardItems items = firstMergeBoard();
    for (int i = 0; i < kMergeCellCount; ++i) {
        // Flat indexes run along a row and then on to the next: i % kMergeColumns is the column, i
        // / kMergeColumns the row. The stored plate and the other flat loops here count the same
        // way, so the mapping has to change everywhere or nowhere.
        cellAt(i % kMergeColumns, i / kMergeColumns)->setItem(items[i].type, items[i].level);
    }
    // The first items are set directly and do not pass through mergeInto or spawnItems, where new
    // items are unlocked, so level 1 of these four types is unlocked by hand.
    for (int type : {5, 2, 7, 8}) {
        LayerMergeSet::setUnlocked(type, 1);
    }
}

engine::Vec2 LayerMergeBoard::cellPosition(float column, float row) {
    return mergeCellPosition(column, row);
}

// Null means outside the grid. A place marked absent inside the grid still has a cell node, so
// callers that look for a usable place test isAbsentMergeCell as well.
NodeMergeCell* LayerMergeBoard::cellAt(int column, int row) const {
    if (column < 0 || column >= kMergeColumns || row < 0 || row >= kMergeRows) {
        return nullptr;
    }
    return cells[column][row].get();
}

// A snapshot in flat index order: later changes to the cells do not show in it, which lets the
// planning functions work on a steady picture of the board.
std::array<MergeCellRecord, kMergeCellCount> LayerMergeBoard::records() const {
    std::array<MergeCellRecord, kMergeCellCount> out{};
    for (int i = 0; i < kMergeCellCount; ++i) {
        out[i] = cellAt(i % kMergeColumns, i / kMergeColumns)->record();
    }
    return out;
}

// [SECTION] selection and drag preview -----------------------------------------------------------

ItemMergeInfoBar* LayerMergeBoard::infoBar() const {
    return owner ? owner->infoBar : nullptr;
}

// Sets the coordinates and nothing else; the frame and the info bar follow at the next
// refreshView. The cell must not be null.
void LayerMergeBoard::select(const NodeMergeCell* cell) {
    selectedColumn = cell->column;
    selectedRow = cell->row;
}

// Called after a cell has been emptied, so the info bar does not go on describing an item that is
// gone. Comparing floats for equality works because the selection is copied from cell coordinates,
// which are whole numbers.
void LayerMergeBoard::dropSelectionOn(const NodeMergeCell* cell) {
    if (selectedColumn == cell->column && selectedRow == cell->row) {
        selectedColumn = -1.0f;
        selectedRow = -1.0f;
        refreshView();
    }
}

void LayerMergeBoard::refreshView() {
    ItemMergeInfoBar* bar = infoBar();
    if (!hasSelection()) {
        if (bar) {
            bar->select(nullptr, 0.0f, 0.0f);
        }
        hideSelectionFrame();
        return;
    }
    NodeMergeCell* cell = cellAt(static_cast<int>(selectedColumn), static_cast<int>(selectedRow));
    if (!cell || cell->type == kMergeEmpty) {
        selectedColumn = -1.0f;
        hideSelectionFrame();
        return;
    }
    selectionFrame->setPosition(cellPosition(cell->column, cell->row));
    selectionFrame->setVisible(true);
    if (bar) {
        bar->select(cell, cell->column, cell->row);
    }
}

void LayerMergeBoard::hideSelectionFrame() {
    selectionFrame->setVisible(false);
}

void LayerMergeBoard::onItemDragged(engine::Vec2 from, engine::Vec2 worldPoint) {
    NodeMergeCell* source = cellAt(static_cast<int>(from.x), static_cast<int>(from.y));
    if (!source) {
        return;
    }
    // Dragging reports many moves, and the flag limits the sound to the first of them.
    // onItemDropped clears it for the next drag.
    if (!dragSoundPlayed) {
        playSound("qx_abo_wolf");
        dragSoundPlayed = true;
    }
    const std::optional<MergePlace> place = mergeCellAt(convertToNodeSpace(worldPoint));
    // Off the grid there is no merge to preview, and the storage button gets the point so that it
    // can react to an item held over it.
    if (!place) {
        source->hideMergePreview();
        if (storageButton) {
            storageButton->onDragOver(worldPoint);
        }
        return;
    }
    const NodeMergeCell* target = cellAt(place->column, place->row);
    // An item passing over its own cell must not preview a merge with itself.
    if (target != source && showsMergePreview(source->record(), target->record())) {
        source->showMergePreview();
    } else {
        source->hideMergePreview();
    }
}

// [SECTION] the drop -----------------------------------------------------------------------------

void LayerMergeBoard::onItemDropped(engine::Vec2 from, engine::Vec2 worldPoint) {
    NodeMergeCell* source = cellAt(static_cast<int>(from.x), static_cast<int>(from.y));
    if (!source) {
        return;
    }
    if (const std::optional<MergePlace> place = mergeCellAt(convertToNodeSpace(worldPoint))) {
        dropOnCell(source, *place);
    } else {
        dropOffGrid(source, worldPoint);
    }
    // Both branches may have moved the selection without drawing it, so one redraw here serves
    // every outcome.
    refreshView();
    dragSoundPlayed = false;
}

void LayerMergeBoard::dropOnCell(NodeMergeCell* source, MergePlace place) {
    // The selection goes to the drop place first, where a merged or swapped item ends up. An
    // outcome that selects the dragged item at home moves it back with select(source).
    selectedColumn = static_cast<float>(place.column);
    selectedRow = static_cast<float>(place.row);
    NodeMergeCell* target = cellAt(place.column, place.row);
    MergeDropPlace where = MergeDropPlace::kCell;
    if (target == source) {
        where = MergeDropPlace::kOwnCell;
    } else if (isAbsentMergeCell(place.column, place.row)) {
        where = MergeDropPlace::kAbsentCell;
    }
    // Taken before anything changes: after a swap, s and t still tell what stood in each cell
    // before it.
    const MergeCellRecord s = source->record();
    const MergeCellRecord t = target->record();
    switch (mergeDropOutcome(s, where, t)) {
    case MergeDrop::kReturn:
        source->returnToPlace();
        return;
    case MergeDrop::kSelect:
        select(source);
        source->returnToPlace();
        return;
    case MergeDrop::kMerge:
        mergeInto(source, target);
        return;
    case MergeDrop::kStoneCopy:
        // The source becomes a copy of the target while the target keeps its item, so the drop
        // leaves two equal items on the board.
        source->setItem(t.type, t.level);
        source->hideMergePreview();
        source->returnToPlace();
        saveBoard();
        return;
    case MergeDrop::kSwap:
    case MergeDrop::kStore:
        break;
    }
    swapItems(source, target);
    saveBoard();
    // True for two different levels of one type without stones or bubbles. Swapping type 5 level 2
    // with type 5 level 3 refreshes the ready items; swapping it with a type 7 item does not.
    const bool levelsOfOneChain =
        s.type == t.type && s.type != kMergeStone && !s.bubble && !t.bubble && s.level != t.level;
    if (levelsOfOneChain) {
        ItemMergeBuildIcon::refreshReadyItems();
    }
}

// The target takes the result and the source is emptied. If the target cannot go up, the source
// goes home with its item and both cells stay as they were.
void LayerMergeBoard::mergeInto(NodeMergeCell* source, NodeMergeCell* target) {
    if (!target->mergeUp()) {
        source->hideMergePreview();
        source->returnToPlace();
    } else {
        // Read after mergeUp, so type and level name the result and not the item that went in.
        LayerMergeSet::setUnlocked(target->type, target->level);
        playSound("qx_beg_grass");
        // Emptied before a bubble is thrown, so the source's own cell is among the free places the
        // bubble may take.
        source->clearItem();
        if (NodeMergeCell::isBubbleResult(target->type, target->level)) {
            throwBubbleCopy(target);
        }
        idleSeconds = 0.0f;
    }
    // Saved before the refresh, because collectBuildReadyItems reads the stored plate and not the
    // cells. This save also covers a bubble item placed just above.
    saveBoard();
    ItemMergeBuildIcon::refreshReadyItems();
}

void LayerMergeBoard::throwBubbleCopy(const NodeMergeCell* target) {
    // On a board with no free cell the merge simply goes without its bubble.
    NodeMergeCell* bubble = spawnBubble(target->type, target->level);
    if (!bubble) {
        return;
    }
    const engine::Vec2 home = cellPosition(bubble->column, bubble->row);
    // The bubble already belongs to its own cell; its node is moved to the merged item just for
    // show and jumps home from there in half a second. Selecting it waits for the landing, so the
    // frame does not appear at an empty place.
    bubble->setPosition(target->getPosition());
    bubble->setScale(0.0f);
    bubble->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 1.0f),
                              engine::JumpTo::create(0.5f, home, kBubbleJumpHeight, 1)),
        engine::CallFunc::create([this, bubble] {
            select(bubble);
            refreshView();
            if (auto guide = LayerGuide::instance.lock()) {
                ItemMergeInfoBar* bar = infoBar();
                guide->tryShowMergeBuyItemGuide(bubble, bar ? bar->bubbleBuyNode : nullptr);
            }
        })));
}

// Handles a release outside the grid. An item that may not leave the board, or that the storage
// button does not take, goes home and is selected; a stored one leaves its cell for good.
void LayerMergeBoard::dropOffGrid(NodeMergeCell* source, engine::Vec2 worldPoint) {
    if (mergeDropOutcome(source->record(), MergeDropPlace::kOffGrid) == MergeDrop::kSelect) {
        select(source);
        source->returnToPlace();
        return;
    }
    const MergeCellRecord item = source->record();
    // Read before the cell is emptied, so the shrinking copy starts where the item was last shown.
    const engine::Vec2 shownAt = source->getPosition();
    bool stored = false;
    // The item is stored, its cell emptied and the board stored together at the drop, so a second
    // drag during the shrink finds the cell empty.
    engine::KeyValueStore::instance().batch([&] {
        stored = storageButton && storageButton->onDrop(worldPoint, item.type, item.level);
        if (stored) {
            source->level = 0;
            source->clearItem();
            saveBoard();
        }
    });
    if (!stored) {
        select(source);
        source->returnToPlace();
        return;
    }
    playSound("qx_imp_department");
    // The shrink is only the look, played by a copy of the picture.
    auto picture =
        engine::Sprite::createWithSpriteFrameName(mergeItemSpritePath(item.type, item.level));
    picture->setPosition(shownAt);
    picture->setScale(source->itemSprite ? source->itemSprite->getScale() : 1.0f);
    addChild(picture, 1);
    picture->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.0f),
                                                engine::RemoveSelf::create()));
    // With the selection gone, the refreshView that follows in onItemDropped clears the frame and
    // the info bar.
    selectedColumn = -1.0f;
    selectedRow = -1.0f;
}

// The nodes stay with their places and exchange what they hold, so each cell's column and row
// remain true and both nodes return to their own spots.
void LayerMergeBoard::swapItems(NodeMergeCell* a, NodeMergeCell* b) {
    // When just one of the two has a bubble, the bubble travels with its item and keeps its time:
    // one with 40 seconds left still has 40 in the other cell.
    if (a->hasBubble != b->hasBubble) {
        NodeMergeCell* bubbled = a->hasBubble ? a : b;
        NodeMergeCell* other = a->hasBubble ? b : a;
        // Read before the bubble is taken off, since the time is looked up by the cell's column
        // and row.
        const int seconds =
            NodeMergeCell::bubbleSecondsLeft(bubbled->columnIndex(), bubbled->rowIndex());
        bubbled->setBubble(false, true, 0);
        other->setBubble(true, true, seconds);
    }
    std::swap(a->type, b->type);
    std::swap(a->level, b->level);
    a->refreshView();
    b->refreshView();
    a->returnToPlace();
    b->returnToPlace();
}

// [SECTION] spawns and bubbles -------------------------------------------------------------------

void LayerMergeBoard::spawnItems(int count, int maxLevel) {
    // All or nothing: asked for three items with two cells free, the board spawns none.
    if (!hasEmptyCells(count)) {
        return;
    }
    // All places are chosen from one snapshot before the first item is set.
    const std::array<MergeCellRecord, kMergeCellCount> before = records();
    const std::vector<MergeSpawn> spawns =
        planMergeSpawns(before, count, maxLevel, LayerMergeBuild::spawnTypeCount());
    for (std::size_t j = 0; j < spawns.size(); ++j) {
        const MergeSpawn& spawn = spawns[j];
        NodeMergeCell* cell = cellAt(spawn.index % kMergeColumns, spawn.index / kMergeColumns);
        // The item is in its cell from here on, and the flight is only its look. A save during the
        // animation therefore already includes it.
        cell->setItem(spawn.item.type, spawn.item.level);
        cell->setScale(0.2f);
        cell->setVisible(false);
        cell->setLocalZOrder(1);
        LayerMergeSet::setUnlocked(spawn.item.type, spawn.item.level);
        // One save at the last spawn, when all the new items are in place, instead of one per
        // item. An empty plan saves nothing.
        if (j + 1 == spawns.size()) {
            saveBoard();
        }
        flyIn(cell, count - static_cast<int>(j));
    }
    ItemMergeBuildIcon::refreshReadyItems();
}

// Plays the way from the chest spot to the cell. The wait is (remaining - 1) * 0.1 + 1/3 seconds,
// so for three items with remaining 3, 2 and 1 it is about 0.53, 0.43 and 0.33: the last one
// planned starts first.
void LayerMergeBoard::flyIn(NodeMergeCell* cell, int remaining) {
    const engine::Vec2 end = cellPosition(cell->column, cell->row);
    const engine::Vec2 control = curveControlPointAt(kChestSpot, end, 0.3f, 0.6f);
    // An action still running on the cell would fight the flight over its position and scale.
    cell->stopAllActions();
    cell->setPosition(kChestSpot);
    cell->runAction(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(remaining - 1) * kSpawnStagger + kSpawnDelay),
        engine::Show::create(), engine::CallFunc::create([] { playSound("qx_hot_polymorphism"); }),
        engine::Spawn::create(engine::BezierTo::create(0.5f, control, control, end),
                              engine::EaseSineOut::create(engine::ScaleTo::create(0.5f, 1.3f))),
        engine::ScaleTo::create(0.3f, 1.0f), engine::CallFunc::create([cell] {
            // Back among the other cells; spawnItems had raised it to fly above them.
            cell->setLocalZOrder(0);
            playLayoutEffect(cell, getEncString(kSpawnEffectEntry), kSpawnEffectFrames, {});
        })));
}

// Starts at a random row and column and wraps around both, so each place is looked at once and a
// free one is found if there is one. With a start at the last row, the next row tried is row 0.
// The caller has to save the board afterwards.
NodeMergeCell* LayerMergeBoard::spawnBubble(int type, int level) {
    // Wider than int, so adding the loop index to the largest value rand can return does not
    // overflow.
    const long long a = std::rand();
    const long long b = std::rand();
    for (int i = 0; i < kMergeRows; ++i) {
        const int row = static_cast<int>((a + i) % kMergeRows);
        for (int k = 0; k < kMergeColumns; ++k) {
            const int column = static_cast<int>((b + k) % kMergeColumns);
            NodeMergeCell* cell = cellAt(column, row);
            if (isAbsentMergeCell(column, row) || cell->type != kMergeEmpty) {
                continue;
            }
            cell->setItem(type, level);
            cell->setBubble(true, true, kMergeBubbleSeconds);
            return cell;
        }
    }
    return nullptr;
}

// Asking for zero cells or fewer succeeds here, while hasFreeCellCount refuses it; for positive
// numbers the two agree.
bool LayerMergeBoard::hasEmptyCells(int n) const {
    return n <= 0 || countFreeMergeCells(records()) >= n;
}

bool LayerMergeBoard::hasFreeCellCount(int n) const {
    return n > 0 && countFreeMergeCells(records()) >= n;
}

// [SECTION] items placed and taken by other screens ----------------------------------------------

bool LayerMergeBoard::addItem(int type, int level) {
    // Takes the first free place in index order and returns false on a full board. Unlike
    // removeItem it does not save, so the item reaches itemDatas and the stored plate with the
    // next saveBoard.
    for (int i = 0; i < kMergeCellCount; ++i) {
        NodeMergeCell* cell = cellAt(i % kMergeColumns, i / kMergeColumns);
        if (isAbsentMergeCell(i) || cell->type != kMergeEmpty) {
            continue;
        }
        cell->setItem(type, level);
        cell->setScale(0.0f);
        cell->runAction(engine::ScaleTo::create(0.3f, 1.0f));
        return true;
    }
    return false;
}

bool LayerMergeBoard::removeItem(int type, int level) {
    for (int i = 0; i < kMergeCellCount; ++i) {
        NodeMergeCell* cell = cellAt(i % kMergeColumns, i / kMergeColumns);
        // A bubbled item is passed over, in line with itemDatas, which does not count it as owned.
        // The test for kMergeEmpty keeps a request for an empty item from matching an empty cell.
        if (isAbsentMergeCell(i) || cell->hasBubble || cell->type != type || cell->level != level ||
            type == kMergeEmpty) {
            continue;
        }
        cell->setItem(kMergeEmpty, 0);
        // Comes after the cell is emptied, so the redraw it may cause does not find the old item.
        dropSelectionOn(cell);
        saveBoard();
        return true;
    }
    return false;
}

// Goes by place and not by item, so it takes whatever stands there, bubbled or not. Absent and
// empty cells end without a save.
void LayerMergeBoard::clearCell(int column, int row) {
    NodeMergeCell* cell = cellAt(column, row);
    if (!cell || isAbsentMergeCell(column, row) || cell->type == kMergeEmpty) {
        return;
    }
    cell->setItem(kMergeEmpty, 0);
    dropSelectionOn(cell);
    saveBoard();
}

// [SECTION] storage, hints, ready items, guide ---------------------------------------------------

void LayerMergeBoard::saveBoard() {
    itemDatas.clear();
    MergeBoardItems items{};
    for (int i = 0; i < kMergeCellCount; ++i) {
        const NodeMergeCell* cell = cellAt(i % kMergeColumns, i / kMergeColumns);
        items[i] = {cell->type, cell->level};
        // A bubbled item is written to the plate but left out of the owned items, so orders cannot
        // count it until it is freed.
        if (cell->type != kMergeEmpty && !cell->hasBubble) {
            itemDatas.push_back({cell->type, cell->level, 1});
        }
    }
    // The stored items have to be in the list before the notice, since ItemOrderIcon counts
    // itemDatas in answer to it.
    LayerMergeStorage::appendStoredItems();
    engine::NotificationCenter::getInstance().post(kPlateChangedNotice);
    engine::KeyValueStore::instance().setString(kPlateKey, formatMergeBoard(items));
    // The pairs depend on where the items stand, so they are found again with each save.
    findHintPairs();
}

// Returns whether a plate could be read, which decides if init fills the first board. Entries that
// name no item are reported and read as empty instead of rejecting the whole plate.
bool LayerMergeBoard::loadBoard() {
    const std::optional<ParsedMergeBoard> parsed =
        parseMergeBoard(engine::KeyValueStore::instance().getString(kPlateKey));
    if (parsed) {
        if (parsed->rejected > 0) {
            engine::Diagnostics::report("store", kPlateKey,
                                        std::to_string(parsed->rejected) +
                                            " entries named no item and were read as empty");
        }
        for (int i = 0; i < kMergeCellCount; ++i) {
            cellAt(i % kMergeColumns, i / kMergeColumns)
                ->setItem(parsed->items[i].type, parsed->items[i].level);
        }
    }
    // Has to follow the items, because a bubble entry counts only on a cell that holds one. If no
    // plate was read, the cells init made are still empty and the leftover entries are all dropped
    // before the first board is filled.
    applyStoredBubbles();
    return parsed.has_value();
}

void LayerMergeBoard::applyStoredBubbles() {
    NodeMergeCell::loadBubbles();
    const int now = nowSeconds();
    std::vector<MergeBubble> kept;
    int dropped = 0;
    for (const MergeBubble& bubble : NodeMergeCell::bubblesEndTime) {
        NodeMergeCell* cell = cellAt(bubble.column, bubble.row);
        // Entries off the grid, on an absent or empty cell, or a second one on a cell mean nothing.
        const bool seen = std::ranges::any_of(kept, [&](const MergeBubble& k) {
            return k.column == bubble.column && k.row == bubble.row;
        });
        if (!cell || isAbsentMergeCell(bubble.column, bubble.row) || cell->type == kMergeEmpty ||
            seen) {
            ++dropped;
            continue;
        }
        kept.push_back(bubble);
        // Widened before subtracting, so a wild stored end time cannot overflow.
        const long long left = static_cast<long long>(bubble.endTime) - now;
        // An end time one second ahead keeps its bubble; one equal to now leaves 0 and the item
        // goes.
        if (left > 0 && left <= kMergeBubbleSeconds) {
            cell->setBubble(true, false, 0);
        } else {
            // The bubble ran out while the board was closed (or claims too much): its item is lost.
            cell->setItem(kMergeEmpty, 0);
        }
    }
    if (dropped > 0) {
        engine::Diagnostics::report("store", kBubblesKey,
                                    std::to_string(dropped) + " entries named no bubbled item");
    }
    // The checked entries replace the loaded list first, then the ones that have run out are
    // removed from it.
    NodeMergeCell::bubblesEndTime = std::move(kept);
    NodeMergeCell::removeExpiredBubbles();
}

// Touches the stored texts alone. The cells of a live board keep their items, and its next
// saveBoard would write them again.
void LayerMergeBoard::reset() {
    engine::KeyValueStore::instance().setString(kPlateKey, "");
    engine::KeyValueStore::instance().setString(kBubblesKey, "");
}

// The list is flat and goes in twos: entries 0 and 1 belong together, then 2 and 3. onTick relies
// on that order.
void LayerMergeBoard::findHintPairs() {
    hintPairs.clear();
    for (int index : mergeHintPairs(records())) {
        hintPairs.push_back(cellAt(index % kMergeColumns, index / kMergeColumns));
    }
}

// Runs once a second. The fifth idle second sets the count back to 0 and grants five shakes; after
// that the odd seconds shake, so a pair moves at 1 and 3 before the count reaches five again. A
// merge sets the count to 0 and so puts off the next round.
void LayerMergeBoard::onTick(float) {
    idleSeconds += 1.0f;
    if (idleSeconds >= kHintCycleSeconds) {
        idleSeconds = 0.0f;
        shakesLeft = kShakesPerCycle;
        return;
    }
    if (shakesLeft < 1 || static_cast<int>(idleSeconds) % 2 != 1) {
        return;
    }
    --shakesLeft;
    if (hintPairs.empty()) {
        return;
    }
    // The list is not empty and holds whole pairs, so the divisor is at least 1. With six entries
    // there are three pairs, and a draw of 1 shakes entries 2 and 3.
    const std::size_t pair = static_cast<std::size_t>(std::rand()) % (hintPairs.size() / 2);
    hintPairs[2 * pair]->shake();
    hintPairs[2 * pair + 1]->shake();
}

// Reads the stored plate and not the cells, so a change on the board counts once it has been
// saved. Without a readable plate nothing is collected.
void LayerMergeBoard::collectBuildReadyItems() {
    const std::optional<ParsedMergeBoard> parsed =
        parseMergeBoard(engine::KeyValueStore::instance().getString(kPlateKey));
    if (!parsed) {
        return;
    }
    for (int i = 0; i < kMergeCellCount; ++i) {
        // Less than one second left means no bubble is running on that place; items still in a
        // bubble are not offered for building.
        if (NodeMergeCell::bubbleSecondsLeft(i % kMergeColumns, i / kMergeColumns) < 1) {
            ItemMergeBuildIcon::addReadyItem(parsed->items[i].type, parsed->items[i].level);
        }
    }
}

// Hands out a light that was given back before loading a new one. A reused light gets its own
// clone of the timeline, so lights running side by side each keep their own frame; the timeline
// they are cloned from is loaded once, at the first reuse.
std::shared_ptr<engine::Node> LayerMergeBoard::takeRotateLight() {
    if (spareLights_.empty()) {
        return loadMergeLoopLayout(kRotateLightEntry, kRotateLightLastFrame);
    }
    std::shared_ptr<engine::Node> light = std::move(spareLights_.back());
    spareLights_.pop_back();
    if (!lightTimeline_) {
        lightTimeline_ = engine::loadTimeline(getEncString(kRotateLightEntry));
    }
    if (lightTimeline_) {
        auto timeline = std::static_pointer_cast<engine::Timeline>(lightTimeline_->clone());
        light->runAction(timeline);
        timeline->gotoFrameAndPlay(0, kRotateLightLastFrame, true);
    }
    return light;
}

// The board takes over the light until it is handed out again. A light must be given back once per
// taking, or two takers would share one node. Null is ignored.
void LayerMergeBoard::giveBackRotateLight(std::shared_ptr<engine::Node> light) {
    if (light) {
        spareLights_.push_back(std::move(light));
    }
}

void LayerMergeBoard::showMergeGuide() {
    auto guide = LayerGuide::instance.lock();
    NodeMergeCell* first = cellAt(5, 1);
    NodeMergeCell* second = cellAt(6, 1);
    // The two cells, neighbours in row 1, are touched only if the guide reports that it was shown.
    if (guide && guide->tryShowMergeGuide3(first, second)) {
        first->setScale(0.9999f);
        second->setScale(0.9999f);
    }
}
