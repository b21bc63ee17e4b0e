/*
 * Shows the selected merge cell and carries out selling, bubble buying and the info popup for it.
 * select stores a plain pointer to the cell, and refreshView reads type, level and bubble state
 * from it afresh, also on a one-second tick, so a cell that changes by itself is redrawn without a
 * notice. That state decides which one of four panels is visible. buyBubble and sell test the cell
 * again before they touch coins or the board.
 */
#include "merge/ItemMergeInfoBar.h"

#include "merge/ItemMergeBuildIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeInfomation.h"
#include "merge/LayerMergeStore.h"
#include "merge/MergeModeRules.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"
#include "merge/SceneMerge.h"

#include "engine/KeyValueStore.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kTimelineEntry = 3164;
constexpr int kRootEntry = 1;
constexpr int kInfoEntry = 2523;
constexpr int kEmptyEntry = 3167;
constexpr int kItemEntry = 3170;
constexpr int kStoneEntry = 3171;
constexpr int kBubbleEntry = 742;
constexpr int kNameEntry = 1547;
constexpr int kDescriptionEntry = 3173;
constexpr int kTopLevelEntry = 3177;
constexpr int kSellLabelEntry = 3178;
constexpr int kSellPriceEntry = 1376;
constexpr int kSellEntry = 3174;
constexpr int kBuyHolderEntry = 2662;
constexpr int kBuyEntry = 331;
constexpr int kCountdownEntry = 68;
constexpr int kEmptyTextEntry = 1757;
constexpr int kEmptyHintEntry = 3185;

constexpr int kEmptyRow = 390;
constexpr int kEmptyHintRow = 391;
constexpr int kNextLevelRow = 392;
constexpr int kSellLabelRow = 393;
constexpr int kSellButtonRow = 394;
constexpr int kBubbleRow = 395;
// Chain names are rows 450..463 and the stone's 464; stone descriptions 447..449.
constexpr int kChainNameBaseRow = 449;
constexpr int kStoneDescriptionBaseRow = 446;
constexpr int kTopLevelRow = 469;
constexpr float kTickSeconds = 1.0f;
// Sold coins fly to this offset of the merge screen's coin counter.
constexpr engine::Vec2 kCoinTargetOffset{-84.0f, 0.0f};

engine::Text* textIn(engine::Node* panel, int entry) {
    return dynamic_cast<engine::Text*>(childByEntry(panel, entry));
}

std::string chainName(int type) {
    // Types count from 1: type 1 reads row 449 + 1 = 450.
    return getStringById(kChainNameBaseRow + type);
}

std::string nameWithLevel(int type, int level) {
    return chainName(type) + " lv." + std::to_string(level);
}

// Tables are indexed by the level itself, so entry 0 stands for level 0. A level outside the table
// is priced 0 instead of reading past its end.
int priceAt(const auto& table, int level) {
    return level >= 0 && level < static_cast<int>(table.size()) ? table[level] : 0;
}

} // namespace

std::shared_ptr<ItemMergeInfoBar> ItemMergeInfoBar::create() {
    return std::make_shared<ItemMergeInfoBar>();
}

// [SECTION] binding

void ItemMergeInfoBar::bindNode(engine::Node* node, engine::Node* parent) {
    runLayoutTimeline(node, kTimelineEntry, 0);
    if (parent) {
        parent->addChild(self());
    }
    engine::Node* root = childByEntry(node, kRootEntry);
    infoButton = tagged(childByEntry(root, kInfoEntry), kTagInfo);
    emptyPanel = childByEntry(root, kEmptyEntry);
    itemPanel = childByEntry(root, kItemEntry);
    stonePanel = childByEntry(root, kStoneEntry);
    bubblePanel = childByEntry(root, kBubbleEntry);
    // Local, unlike the other two buttons, because nothing after binding needs it; showPanel uses
    // infoButton and drawBubble uses bubbleBuyNode.
    engine::Node* sellButton = tagged(childByEntry(itemPanel, kSellEntry), kTagSell);
    bubbleBuyNode =
        tagged(childByEntry(childByEntry(bubblePanel, kBuyHolderEntry), kBuyEntry), kTagBuy);
    setTextById(textIn(emptyPanel, kEmptyTextEntry), kEmptyRow);
    setTextById(textIn(emptyPanel, kEmptyHintEntry), kEmptyHintRow);
    setTextById(textIn(itemPanel, kSellLabelEntry), kSellLabelRow);
    setTextById(textChild(sellButton), kSellButtonRow);
    // The three buttons share one handler, which tells them apart by the tags set above.
    for (engine::Node* button : {infoButton, sellButton, bubbleBuyNode}) {
        bindWidgetTouch(button, self(), [this](engine::Widget* b, engine::TouchEventType type) {
            onButtonTouch(b, type);
        });
    }
    // Drops a cell left from an earlier binding before the first draw.
    selectedCell = nullptr;
    refreshView();
    schedule([this](float) { refreshView(); }, kTickSeconds, "ItemMergeInfoBar::onTick");
}

void ItemMergeInfoBar::select(NodeMergeCell* cell, float column, float row) {
    // The bar does not own the cell, which must stay alive while it is selected; null clears the
    // selection. The column and row are stored as given, while drawBubble and sell ask the cell
    // for its own.
    selectedCell = cell;
    selectedColumn = column;
    selectedRow = row;
    refreshView();
}

// [SECTION] panels

void ItemMergeInfoBar::showPanel(engine::Node* panel) {
    for (engine::Node* each : {emptyPanel, itemPanel, stonePanel, bubblePanel}) {
        if (each) {
            each->setVisible(each == panel);
        }
    }
    if (infoButton) {
        // With nothing selected there is nothing to explain, so the info button goes with the item
        // panels.
        infoButton->setVisible(panel != emptyPanel);
    }
}

void ItemMergeInfoBar::refreshView() {
    // A cell emptied meanwhile (a bubble run out) shows as no selection.
    if (!selectedCell || selectedCell->type == kMergeEmpty) {
        showPanel(emptyPanel);
        return;
    }
    const int type = selectedCell->type;
    const int level = selectedCell->level;
    // The stone test comes first, so a stone shows the stone panel whatever its bubble flag says.
    if (type == kMergeStone) {
        drawStone(level);
    } else if (selectedCell->hasBubble) {
        drawBubble(level);
    } else {
        drawItem(type, level);
    }
    // Repeats the order of the choice above, so the name lands on the panel just shown. Each panel
    // has its own name label under the same entry number.
    engine::Node* shown = type == kMergeStone       ? stonePanel
                          : selectedCell->hasBubble ? bubblePanel
                                                    : itemPanel;
    setTextFitted(textIn(shown, kNameEntry), nameWithLevel(type, level));
}

void ItemMergeInfoBar::drawStone(int level) {
    showPanel(stonePanel);
    // Level 1 reads row 446 + 1 = 447.
    setTextByIdLines(textIn(stonePanel, kDescriptionEntry), kStoneDescriptionBaseRow + level, 4);
}

void ItemMergeInfoBar::drawBubble(int level) {
    showPanel(bubblePanel);
    setTextByIdLines(textIn(bubblePanel, kDescriptionEntry), kBubbleRow, 3);
    // Uses the same lookup as buyBubble, so the price shown is the price charged.
    setTextFitted(textChild(bubbleBuyNode),
                  CsvTextTable::formatThousands(priceAt(mergeBuyPrices, level)));
    // The time left is looked up by the cell's position on every redraw, and the tick keeps the
    // number running down.
    const int seconds = mergeBubbleCountdown(
        NodeMergeCell::bubbleSecondsLeft(selectedCell->columnIndex(), selectedCell->rowIndex()));
    setTextFitted(textIn(childByEntry(bubblePanel, kBuyHolderEntry), kCountdownEntry),
                  std::to_string(seconds) + "s");
}

void ItemMergeInfoBar::drawItem(int type, int level) {
    showPanel(itemPanel);
    engine::Text* next = textIn(itemPanel, kDescriptionEntry);
    engine::Text* top = textIn(itemPanel, kTopLevelEntry);
    // The next-level line and the top-level line exclude each other; a level above the maximum
    // counts as top too.
    const bool atTop = level >= mergeMaxLevel(type);
    if (next) {
        next->setVisible(!atTop);
    }
    if (top) {
        top->setVisible(atTop);
    }
    if (atTop) {
        setTextByIdLines(top, kTopLevelRow, 2);
    } else {
        // For type 2 at level 3 the line joins row 392, " lv.4 " and row 451.
        setTextFitted(next, getStringById(kNextLevelRow) + " lv." + std::to_string(level + 1) +
                                " " + chainName(type));
    }
    setTextFitted(textIn(itemPanel, kSellPriceEntry),
                  CsvTextTable::formatThousands(priceAt(mergeSellPrices, level)));
}

// [SECTION] buttons

void ItemMergeInfoBar::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Applied in every touch phase so the look can follow press and release; the action itself
    // waits for Ended.
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    playSound(PopupBase::kClickSound);
    switch (button->getTag()) {
    case kTagBuy:
        buyBubble();
        break;
    case kTagSell:
        sell();
        break;
    case kTagInfo:
        showInfo();
        break;
    default:
        break;
    }
}

void ItemMergeInfoBar::buyBubble() {
    NodeMergeCell* cell = selectedCell;
    // Acts on the cell as it is now: a bubble already bought or run out costs nothing.
    if (!cell || cell->type == kMergeEmpty || !cell->hasBubble) {
        refreshView();
        return;
    }
    const int price = priceAt(mergeBuyPrices, cell->level);
    // Having exactly the price is enough. When short, the store opens unless it is already up, and
    // the selection stays, so the same bubble can be bought afterwards.
    if (ItemCoins::getCoins() < price) {
        SceneMerge* owner = board ? board->owner : nullptr;
        if (owner && !owner->getChildByName(LayerMergeStore::kNodeName)) {
            LayerMergeStore::open(owner);
        }
        return;
    }
    // The payment and the popped bubble belong to one batch, so that they are stored together.
    engine::KeyValueStore::instance().batch([&] {
        ItemCoins::addCoins(-price);
        cell->popBubble();
    });
    refreshView();
}

void ItemMergeInfoBar::sell() {
    NodeMergeCell* cell = selectedCell;
    // An item still in its bubble cannot be sold; it has to be bought first.
    if (!cell || !board || cell->type == kMergeEmpty || cell->hasBubble) {
        refreshView();
        return;
    }
    // Price and starting point are read before clearCell empties the cell they come from.
    const int price = priceAt(mergeSellPrices, cell->level);
    SceneMerge* owner = board->owner;
    const engine::Vec2 from = cell->convertToWorldSpace({0.0f, 0.0f});
    // Without an owning screen the coins fly to the general end position instead of the merge
    // counter.
    const engine::Vec2 to = owner ? owner->coinFlyTarget(kCoinTargetOffset) : ItemCoins::endPos;
    // The emptied cell, the stored board and the coins in flight are one batch.
    engine::KeyValueStore::instance().batch([&] {
        ItemCoins::flyCoins(owner, from, to, price);
        board->clearCell(cell->columnIndex(), cell->rowIndex());
    });
    // The cell is empty now, so the bar falls back to the empty panel at once.
    selectedCell = nullptr;
    refreshView();
    // The sold item may have been one the build was waiting for. The list is rebuilt from the
    // stored board, so this has to follow the batch.
    ItemMergeBuildIcon::refreshReadyItems();
}

void ItemMergeInfoBar::showInfo() {
    if (!selectedCell || !getParent()) {
        return;
    }
    // The popup is opened on the bar's parent, so a bar that is not attached opens nothing. It
    // gets only type and level, so an item in a bubble is explained like a free one.
    LayerMergeInfomation::open(getParent(), selectedCell->type, selectedCell->level);
}
