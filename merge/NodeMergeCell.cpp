/*
 * Runs one cell of the merge board: the tick every second, setItem, clearItem and mergeUp lead to
 * refreshView, which redraws the item, ends a bubble whose time is up and adds or removes the
 * rotating light and the badge. Touches only move the cell and are reported to the board, which
 * handles the drag or drop. A bubble lives in two places that must agree: the cell's own flag and
 * picture, and the static list shared by the cells, which is the part that gets stored.
 */
#include "merge/NodeMergeCell.h"

#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeBuild.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "foundation/PlatformServices.h"

#include <cmath>
#include <cstdlib>

std::vector<MergeBubble> NodeMergeCell::bubblesEndTime;

namespace {

constexpr float kItemScale = 0.59f;
constexpr float kTouchHalfSide = 40.0f;
constexpr int kPreviewNameEntry = 3148;
constexpr int kPreviewLayoutEntry = 3149;
constexpr int kPreviewLastFrame = 100;
constexpr int kBubbleEntry = 3152;
constexpr int kBubbleLastFrame = 9;
constexpr const char* kRotateLightName = "nodeRotateLight";
constexpr const char* kBubbleName = "NodeBubble";
constexpr const char* kBadgeName = "buildCheck";
constexpr const char* kBadgeFrame = "thread/cheer/seal_ocean.png";
constexpr engine::Vec2 kBadgeOffset{20.0f, -25.0f};
constexpr const char* kBubblesKey = "merge_bubbles";

} // namespace

std::shared_ptr<engine::Node> loadMergeLoopLayout(int entry, int lastFrame) {
    const std::string path = getEncString(entry);
    std::shared_ptr<engine::Node> node = engine::loadLayout(path);
    // An empty node stands in for a failed load, so callers can add the result without a null
    // check.
    if (!node) {
        return engine::Node::create();
    }
    if (auto timeline = engine::loadTimeline(path)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, lastFrame, true);
    }
    return node;
}

// [SECTION] creation and ticks -------------------------------------------------------------------

std::shared_ptr<NodeMergeCell> NodeMergeCell::create() {
    auto cell = std::make_shared<NodeMergeCell>();
    return cell->init() ? cell : nullptr;
}

bool NodeMergeCell::init() {
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
    engine::Director::getInstance().getEventDispatcher().addListener(listener, this);
    hasBubble = false;
    bubbleNode = nullptr;
    rotateLight = nullptr;
    buildBadge = nullptr;
    tickCount = 0;
    schedule([this](float dt) { onTick(dt); }, 1.0f, "NodeMergeCell::onTick");
    return true;
}

void NodeMergeCell::setup(int itemType, int itemLevel, engine::Vec2 place, LayerMergeBoard* owner) {
    type = itemType;
    level = itemLevel;
    column = place.x;
    row = place.y;
    board = owner;
    // An empty cell gets a blank sprite too, because refreshView changes the frame of this one
    // sprite from then on. Each call adds a sprite, so setup is meant to run once per cell.
    auto sprite = type != kMergeEmpty
                      ? engine::Sprite::createWithSpriteFrameName(itemSpritePath(type, level))
                      : engine::Sprite::create();
    sprite->setScale(kItemScale);
    itemSprite = sprite.get();
    addChild(sprite);
}

void NodeMergeCell::onTick(float) {
    ++tickCount;
    refreshView();
}

void NodeMergeCell::setItem(int itemType, int itemLevel) {
    type = itemType;
    level = itemLevel;
    refreshView();
}

// The type is cleared before refreshView so that the light of the old item comes off. A bubble is
// not touched here, so whoever empties a covered cell has to end the bubble first.
void NodeMergeCell::clearItem() {
    type = kMergeEmpty;
    refreshView();
    hideMergePreview();
    setPosition(LayerMergeBoard::cellPosition(column, row));
}

// [SECTION] the picture --------------------------------------------------------------------------

void NodeMergeCell::refreshView() {
    if (itemSprite) {
        itemSprite->setSpriteFrame(itemSpritePath(type, level));
    }
    // bubbleSecondsLeft also gives 0 for a cell without a list entry, so a cell flagged as covered
    // but absent from the list loses its item as well. popBubble must come before clearItem: it
    // drops hasBubble, and clearItem calls refreshView again, which would otherwise enter this
    // branch without end.
    if (hasBubble && bubbleSecondsLeft(columnIndex(), rowIndex()) == 0) {
        // The bubble ran out: its item is lost. The board is stored at once, or the item would
        // come back without its bubble when the board next opens.
        popBubble();
        clearItem();
        if (board && board->selectedColumn == column && board->selectedRow == row) {
            board->selectedColumn = -1.0f;
            board->selectedRow = -1.0f;
            board->refreshView();
        }
        if (board) {
            board->saveBoard();
        }
    }
    refreshRotateLight();
    refreshBuildBadge();
}

void NodeMergeCell::toggleChild(bool wanted, engine::Node*& slot, const char* name,
                                const std::function<std::shared_ptr<engine::Node>()>& make) {
    // The slot is also the record of whether the child exists, so repeating the same wish does
    // nothing. The node tree owns the child; the slot only points at it and must be nulled on
    // removal.
    if (wanted && !slot) {
        auto child = make();
        slot = child.get();
        addChild(child, 0, name);
    } else if (!wanted && slot) {
        slot->removeFromParent();
        slot = nullptr;
    }
}

void NodeMergeCell::refreshRotateLight() {
    const bool lit = type == 7 || type == 8;
    if (lit == (rotateLight != nullptr)) {
        return;
    }
    if (lit) {
        std::shared_ptr<engine::Node> light =
            board ? board->takeRotateLight()
                  : loadMergeLoopLayout(kRotateLightEntry, kRotateLightLastFrame);
        rotateLight = light.get();
        addChild(light, 0, kRotateLightName);
        return;
    }
    // A shared pointer is taken before the light leaves the tree, which may hold the last
    // reference. The light is then handed to the board, or released when there is none.
    std::shared_ptr<engine::Node> light = rotateLight->self();
    rotateLight->removeFromParent();
    rotateLight = nullptr;
    if (board) {
        board->giveBackRotateLight(std::move(light));
    }
}

void NodeMergeCell::refreshBuildBadge() {
    // The answer depends on the current build as well as on the item, so it is asked for anew on
    // each refresh; after a change of build the badge may lag until the next tick.
    toggleChild(LayerMergeBuild::isNeededByBuild(type, level), buildBadge, kBadgeName, [] {
        std::shared_ptr<engine::Node> badge =
            engine::Sprite::createWithSpriteFrameName(kBadgeFrame);
        badge->setPosition(kBadgeOffset);
        return badge;
    });
}

bool NodeMergeCell::mergeUp() {
    std::optional<MergeItem> next;
    // The number of chains and a random number are fetched only at the chain's top; below it zeros
    // are passed.
    if (level < mergeMaxLevel(type)) {
        next = mergeUpResult({type, level}, 0, 0);
    } else {
        const int chains = LayerMergeBuild::spawnTypeCount();
        next = mergeUpResult({type, level}, chains, std::rand());
    }
    if (!next) {
        return false;
    }
    // Type and level change at once, so record() already reports the merged item while the old
    // picture is still shrinking. The redraw is timed for scale 0, after 0.1 s, so the swap is not
    // seen.
    type = next->type;
    level = next->level;
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.0f),
                                       engine::CallFunc::create([this] { refreshView(); }),
                                       engine::ScaleTo::create(0.2f, 1.0f)));
    return true;
}

bool NodeMergeCell::isBubbleResult(int itemType, int itemLevel) {
    return isMergeBubbleResult(itemType, itemLevel);
}

std::string NodeMergeCell::itemSpritePath(int itemType, int itemLevel) {
    return mergeItemSpritePath(itemType, itemLevel);
}

// [SECTION] bubbles ------------------------------------------------------------------------------

void NodeMergeCell::setBubble(bool on, bool save, int seconds) {
    if (on) {
        // A bubble already shown keeps its end time; the new seconds are ignored.
        if (bubbleNode) {
            return;
        }
        hasBubble = true;
        auto bubble = loadMergeLoopLayout(kBubbleEntry, kBubbleLastFrame);
        bubbleNode = bubble.get();
        addChild(bubble, 0, kBubbleName);
        // Without save no entry is added either, so the list must already hold this cell, as after
        // loadBubbles; otherwise the next refreshView treats the bubble as run out.
        if (save) {
            addBubbleData(columnIndex(), rowIndex(), seconds);
            saveBubbles();
        }
        return;
    }
    hasBubble = false;
    if (bubbleNode) {
        removeMergeBubble(bubblesEndTime, columnIndex(), rowIndex());
        bubbleNode->removeFromParent();
        bubbleNode = nullptr;
        if (save) {
            saveBubbles();
        }
    }
}

void NodeMergeCell::popBubble() {
    if (!hasBubble) {
        return;
    }
    hasBubble = false;
    if (bubbleNode) {
        // The fading picture is let go at once, so a new bubble on this cell is never refused.
        bubbleNode->setName("");
        bubbleNode->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
        bubbleNode = nullptr;
    }
    removeMergeBubble(bubblesEndTime, columnIndex(), rowIndex());
    saveBubbles();
}

void NodeMergeCell::addBubbleData(int c, int r, int seconds) {
    addMergeBubble(bubblesEndTime, c, r, seconds, nowSeconds());
}

int NodeMergeCell::bubbleSecondsLeft(int c, int r) {
    // The clock is read only for a cell that has an entry: every cell asks once a second.
    for (const MergeBubble& bubble : bubblesEndTime) {
        if (bubble.column == c && bubble.row == r) {
            return mergeBubbleSecondsLeft(bubblesEndTime, c, r, nowSeconds());
        }
    }
    return 0;
}

void NodeMergeCell::removeExpiredBubbles() {
    removeExpiredMergeBubbles(bubblesEndTime, nowSeconds());
    saveBubbles();
}

void NodeMergeCell::saveBubbles() {
    engine::KeyValueStore::instance().setString(kBubblesKey,
                                                formatMergeBubbles(bubblesEndTime, nowSeconds()));
}

void NodeMergeCell::loadBubbles() {
    bubblesEndTime = parseMergeBubbles(engine::KeyValueStore::instance().getString(kBubblesKey));
}

// [SECTION] marker and motion --------------------------------------------------------------------

void NodeMergeCell::showMergePreview() {
    const std::string name = getEncString(kPreviewNameEntry);
    engine::Node* marker = getChildByName(name);
    // The marker is built on first use and afterwards only shown or hidden, so a drag does not
    // load the layout again and again. It is found by name alone, so the three preview methods
    // must use the same name entry.
    if (!marker) {
        auto created = loadMergeLoopLayout(kPreviewLayoutEntry, kPreviewLastFrame);
        marker = created.get();
        addChild(created, 0, name);
    }
    marker->setVisible(true);
}

void NodeMergeCell::hideMergePreview() {
    if (engine::Node* marker = getChildByName(getEncString(kPreviewNameEntry))) {
        marker->setVisible(false);
    }
}

bool NodeMergeCell::isPreviewShown() const {
    const engine::Node* marker = getChildByName(getEncString(kPreviewNameEntry));
    return marker && marker->isVisible();
}

void NodeMergeCell::returnToPlace() {
    // Stopping first keeps a running shake or merge animation from fighting over the scale, and
    // the last step ends at 1.0 whatever the scale was. The z-order raised by onTouchMoved drops
    // only after 0.6 s, when the item has landed, so it does not slide under its neighbours.
    stopAllActions();
    runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::MoveTo::create(0.3f, LayerMergeBoard::cellPosition(column, row)),
            engine::ScaleTo::create(0.2f, 0.7f)),
        engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f),
        engine::CallFunc::create([this] { setLocalZOrder(0); })));
}

void NodeMergeCell::shake() {
    runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f),
        engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f)));
}

// [SECTION] touches ------------------------------------------------------------------------------

bool NodeMergeCell::onTouchBegan(const engine::Touch& touch) {
    touchStart = touch.getLocation();
    const engine::Vec2 p = convertToNodeSpace(touch.getLocation());
    // The hit area is a square of 80 units around the cell's origin, edges excluded: an x of 39.9
    // hits, 40 misses.
    if (!(std::fabs(p.x) < kTouchHalfSide && std::fabs(p.y) < kTouchHalfSide)) {
        return false;
    }
    if (board) {
        board->hideSelectionFrame();
    }
    return true;
}

void NodeMergeCell::onTouchMoved(const engine::Touch& touch) {
    // An empty cell stays put: nothing would bring it back.
    if (type == kMergeEmpty) {
        return;
    }
    // The offset is taken from the cell's home each time, not added to the last position, so
    // nothing builds up: a finger that went from (100, 200) to (130, 190) shifts the item by (30,
    // -10).
    setPosition(LayerMergeBoard::cellPosition(column, row) + (touch.getLocation() - touchStart));
    setLocalZOrder(1);
    if (board) {
        board->onItemDragged({column, row}, touch.getLocation());
    }
}

void NodeMergeCell::onTouchEnded(const engine::Touch& touch) {
    // Movement is not checked, so a plain tap on an item also reaches the board as a drop.
    if (type != kMergeEmpty && board) {
        board->onItemDropped({column, row}, touch.getLocation());
    }
}
