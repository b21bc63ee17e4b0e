/*
 * Keeps the merge orders in one shared list, pays them out, and shows them in a popup. The list is
 * read from the store, or drawn and written back when the period has run out or nothing usable is
 * stored. Each rebuild posts a notice, on which an open popup points its rows at the new list,
 * since rows hold indexes and not orders. A completion checks the items and the room first, then
 * changes board, storage and reward in one batch. A one-second tick drives the countdown and
 * redraws the list when the period ends.
 */
#include "merge/LayerMergeOrder.h"

#include "merge/ItemMergeOrderCell.h"
#include "merge/ItemMergeTips.h"
#include "merge/ItemOrderIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeBuild.h"
#include "merge/LayerMergeSet.h"
#include "merge/LayerMergeStorage.h"
#include "merge/LayerMergeStore.h"
#include "merge/MergeOrderRules.h"
#include "merge/MergeRules.h"
#include "merge/SceneMerge.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// [SECTION] the list
// [SECTION] completion
// [SECTION] the popup

std::vector<MergeOrderData> LayerMergeOrder::datas;

namespace {

constexpr const char* kDatasKey = "merge_order_datas";
constexpr const char* kEndKey = "merge_order_end";

// Names ending in Entry are ids of the layout or its nodes, while those from kRedrawRow to
// kNoRoomRow are text ids for setTextById and getStringById. The two kinds are not
// interchangeable.
constexpr int kLayoutEntry = 3269;
constexpr int kOpenEnd = 20;
constexpr int kCloseEntry = 213;
constexpr int kRedrawEntry = 2406;
constexpr int kNoteEntry = 233;
constexpr int kHintEntry = 2525;
constexpr int kCountdownEntry = 68;
constexpr int kListEntry = 184;
constexpr int kRowEntry = 3256;
constexpr int kRedrawRow = 442;
constexpr int kNoteRow = 439;
constexpr int kTitleRow = 440;
constexpr int kHintRow = 441;
constexpr int kNoRoomRow = 423;
constexpr float kTopRowY = 1338.0f;
constexpr float kRowStep = 204.18f;
constexpr float kListPadding = 22.0f;
constexpr float kGuideDelay = 1.0f / 3.0f;
// Reward kinds 29, 30 and 31 are paid as merge stones of level 1, 2 and 3.
constexpr int kFirstStoneKind = 29;
constexpr int kLastStoneKind = 31;

// The constant exists for its initializer, which registers the clearing of the list at program
// start. Stored orders are not touched by it.
const bool kStaticsRegistered = registerStaticsReset([] { LayerMergeOrder::datas.clear(); });

void postListChanged() {
    engine::NotificationCenter::getInstance().post(LayerMergeOrder::kListChangedNotice);
}

bool isStoneReward(int kind) {
    return kind >= kFirstStoneKind && kind <= kLastStoneKind;
}

// What the player owns of an item now: unbubbled on the live board, and in the storage.
int ownedNow(int type, int level) {
    int n = 0;
    if (auto board = LayerMergeBoard::instance.lock()) {
        // The running index walks the board row by row: the remainder gives the column and the
        // quotient the row.
        for (int i = 0; i < kMergeCellCount; ++i) {
            const NodeMergeCell* cell = board->cellAt(i % kMergeColumns, i / kMergeColumns);
            n += !cell->hasBubble && cell->type == type && cell->level == level ? 1 : 0;
        }
    }
    LayerMergeStorage::loadStorage();
    for (std::size_t k = 0; k < LayerMergeStorage::types.size(); ++k) {
        n += LayerMergeStorage::types[k] == type && LayerMergeStorage::levels[k] == level ? 1 : 0;
    }
    return n;
}

// Removes at most one unit, from the board first. The storage is tried when there is no board or
// the board had none to give.
bool takeOne(LayerMergeBoard* board, int type, int level) {
    return (board && board->removeItem(type, level)) || LayerMergeStorage::removeItem(type, level);
}

} // namespace

// [SECTION] the list -----------------------------------------------------------------------------

int LayerMergeOrder::orderSlotCount() {
    // The slot rule asks about items through this callback, so the count follows the collection
    // flags as they are now and can grow between two draws.
    return mergeOrderSlotCount(
        [](int type, int level) { return LayerMergeSet::isItemUnlocked(type, level); });
}

int LayerMergeOrder::getRefreshLeftTime() {
    const MergeOrderPeriod period = mergeOrderPeriod(getStoredInt(kEndKey, 0), nowSeconds());
    // A new period's end is stored before the caller sees the result. The caller that receives a
    // negative value must draw the new list itself, as loadOrders and countdownStep do.
    if (period.storeEnd != 0) {
        setStoredInt(kEndKey, period.storeEnd);
    }
    return period.left;
}

bool LayerMergeOrder::loadOrders() {
    if (getRefreshLeftTime() < 0) {
        return generateOrders();
    }
    const std::string text = engine::KeyValueStore::instance().getString(kDatasKey);
    // Text that does not parse leaves the list in memory as it is; an empty list then leads to a
    // fresh draw below.
    if (std::optional<std::vector<MergeOrderData>> stored = parseMergeOrders(text)) {
        datas = std::move(*stored);
    }
    if (datas.empty()) {
        return generateOrders();
    }
    // The count runs before the notice, so observers are called once it is done.
    const bool completable = ItemOrderIcon::countOwnedRequirements();
    postListChanged();
    return completable;
}

bool LayerMergeOrder::generateOrders() {
    const int slots = orderSlotCount();
    // This return comes before the clear, so with too few slots the list, the store and the
    // observers are all left alone.
    if (slots < 3) {
        return false;
    }
    datas.clear();
    for (int i = 0; i < slots; ++i) {
        // One fixed slot is reserved for the stone order, which has its own draw; the other slots
        // get a level first and then the reward row of that level.
        if (i == kMergeOrderStoneSlot) {
            datas.push_back(drawStoneOrder(slots));
            continue;
        }
        MergeOrderData order;
        const int level = drawNormalOrderLevel(slots);
        const MergeOrderRewards row = mergeOrderRewards(level);
        fillOrder(level, order, row.kinds, row.amounts);
        datas.push_back(order);
    }
    engine::KeyValueStore::instance().setString(kDatasKey, formatMergeOrders(datas));
    const bool completable = ItemOrderIcon::countOwnedRequirements();
    postListChanged();
    return completable;
}

// Picks one reward from the row and two wanted items. The first item has the given level and
// prefers a chain where the player has already found that level; the second is any of the n chains
// at level 1 to 5.
void LayerMergeOrder::fillOrder(int level, MergeOrderData& order, std::span<const int> kinds,
                                std::span<const int> amounts) {
    // At least 1, because n is the divisor of the remainders below.
    const int n = std::max(1, LayerMergeBuild::spawnTypeCount());
    const std::size_t size = std::min(kinds.size(), amounts.size());
    // One index serves both spans, so a kind keeps its own amount; the shorter span sets the
    // limit.
    const std::size_t k = size > 0 ? static_cast<std::size_t>(std::rand()) % size : 0;
    order.rewardKind = size > 0 ? kinds[k] : 14;
    order.rewardAmount = size > 0 ? amounts[k] : 0;
    // Held as long long so that adding j cannot overflow when rand returns its largest value. With
    // n = 5 and s = 7 the chains are tried in the order 3, 4, 5, 1, 2, each once.
    const long long s = std::rand();
    auto chainAt = [&](int j) { return static_cast<int>((s + j) % n) + 1; };
    int type = 0;
    for (int j = 0; j < n && type == 0; ++j) {
        type = LayerMergeSet::isItemUnlocked(chainAt(j), level) ? chainAt(j) : 0;
    }
    // Runs when no chain has the level unlocked, and takes the first one that reaches the level at
    // all. If that fails too, type stays 0 and chainAt(0) is used.
    for (int j = 0; j < n && type == 0; ++j) {
        type = mergeMaxLevel(chainAt(j)) >= level ? chainAt(j) : 0;
    }
    order.type1 = type == 0 ? chainAt(0) : type;
    order.level1 = level;
    order.type2 = 1 + std::rand() % n;
    order.level2 = 1 + std::rand() % 5;
}

void LayerMergeOrder::reset() {
    // The list and its period are dropped in one batch, so the store does not keep one without the
    // other.
    engine::KeyValueStore::instance().batch([] {
        engine::KeyValueStore::instance().setString(kDatasKey, "");
        setStoredInt(kEndKey, 0);
    });
    // A list held from the old season would be shown and completed in the new one.
    datas.clear();
}

// [SECTION] completion ---------------------------------------------------------------------------

LayerMergeOrder::Completion
LayerMergeOrder::completeOrder(int i, const std::function<void(const MergeOrderData&)>& fly) {
    if (i < 0 || i >= static_cast<int>(datas.size())) {
        return Completion::kNoOrder;
    }
    // A copy: every board save below builds the list again.
    const MergeOrderData order = datas[static_cast<std::size_t>(i)];
    // All refusals come before the batch, so a result other than kCompleted means that nothing was
    // taken or paid.
    if (ownedNow(order.type1, order.level1) < 1 || ownedNow(order.type2, order.level2) < 1) {
        return Completion::kMissing;
    }
    std::shared_ptr<LayerMergeBoard> board = LayerMergeBoard::instance.lock();
    const bool stones = isStoneReward(order.rewardKind);
    // Stones need a live board with a free cell for each one. The cells are counted before the two
    // items are taken, so cells freed by the hand-in do not count.
    if (stones && (!board || !board->hasFreeCellCount(order.rewardAmount))) {
        return Completion::kNoRoom;
    }
    engine::KeyValueStore::instance().batch([&] {
        takeOne(board.get(), order.type1, order.level1);
        takeOne(board.get(), order.type2, order.level2);
        // Won stones go on the board now, where the free cells were counted; the flight shows them.
        for (int unit = 0; stones && unit < order.rewardAmount; ++unit) {
            // The kind becomes the stone's level: 29 gives 1 and 31 gives 3. The board pointer is
            // valid here because stones without a board were refused above.
            board->addItem(kMergeStone, order.rewardKind - kFirstStoneKind + 1);
        }
        if (board) {
            board->saveBoard();
        }
        // For kinds other than stones nothing in this method pays the reward; that is left to the
        // callback, which runs inside the batch.
        if (fly) {
            fly(order);
        }
    });
    return Completion::kCompleted;
}

// [SECTION] the popup ----------------------------------------------------------------------------

std::shared_ptr<LayerMergeOrder> LayerMergeOrder::create() {
    auto popup = std::make_shared<LayerMergeOrder>();
    return popup->init() ? popup : nullptr;
}

LayerMergeOrder::~LayerMergeOrder() {
    // The observer added in init captures this, so it must not outlive the popup.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool LayerMergeOrder::init() {
    engine::Node* root = openMergeLayout(kLayoutEntry, kTapSound, kOpenEnd);
    if (!root) {
        return false;
    }
    engine::Node* content = contentOf(root);
    bindButton(tagged(childByEntry(content, kCloseEntry), kTagClose));
    engine::Node* redraw = childByEntry(content, kRedrawEntry);
    setTextById(textChild(redraw), kRedrawRow);
    bindButton(tagged(redraw, kTagRedraw));
    setTextById(dynamic_cast<engine::Text*>(childByEntry(content, kNoteEntry)), kNoteRow);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(content, kHintEntry)), kHintRow);
    setTitle(content, kTitleRow);
    countdownText = dynamic_cast<engine::Text*>(childByEntry(content, kCountdownEntry));
    list = dynamic_cast<engine::ScrollView*>(childByEntry(content, kListEntry));
    if (list) {
        list->setScrollBarWidth(0.0f);
    }
    for (int r = 0; r < kRows; ++r) {
        engine::Node* row =
            list ? list->getChildByName(getEncString(kRowEntry) + std::to_string(r)) : nullptr;
        rows[static_cast<std::size_t>(r)] = row;
        if (!row) {
            continue;
        }
        auto cell = ItemMergeOrderCell::create();
        // The row starts at index -1, meaning no order, until refreshRows assigns one. The pointer
        // kept in cells does not own the cell.
        cell->bindNode(row, -1);
        cells[static_cast<std::size_t>(r)] = cell.get();
        // Row buttons carry tags 2 to 8, which onButtonTouch turns back into rows 0 to 6.
        bindButton(tagged(cell->button, kTagFirstRow + r));
    }
    schedule([this](float dt) { onTick(dt); }, 1.0f, "LayerMergeOrder::onTick");
    // Rows hold indexes: whenever the list is built again they are drawn from the new one.
    engine::NotificationCenter::getInstance().addObserver(this, kListChangedNotice,
                                                          [this] { refreshRows(); });
    refreshView();
    runAfterDelay(
        this,
        [this] {
            if (auto guide = LayerGuide::instance.lock()) {
                guide->tryShowMergeOrderGuide2(rows[1]);
            }
        },
        kGuideDelay);
    return true;
}

void LayerMergeOrder::refreshView() {
    const int slots = orderSlotCount();
    if (list && rows[0] && rows[1]) {
        // The step is measured from the rows themselves, so it must be read before the loop below
        // moves them.
        const float step = rows[0]->getPositionY() - rows[1]->getPositionY();
        list->setInnerContainerSize(
            {list->getInnerContainerSize().width, step * static_cast<float>(slots) + kListPadding});
    }
    for (int r = 0; r < kRows; ++r) {
        if (engine::Node* row = rows[static_cast<std::size_t>(r)];
            row && cells[static_cast<std::size_t>(r)]) {
            // Rows shift down by the slots that are not open. With 5 slots row 0 stands at 1338 -
            // 2 x 204.18 = 929.64, and the height at that step is 5 x 204.18 + 22 = 1042.9, so the
            // top gap stays 113.26 as with 7 slots. Row 5 lands at -91.26, below the container's
            // lower edge.
            row->setPositionY(kTopRowY - kRowStep * static_cast<float>(kRows - slots + r));
        }
    }
    refreshRows();
    countdownStep();
}

void LayerMergeOrder::refreshRows() {
    const int size = static_cast<int>(datas.size());
    for (int r = 0; r < kRows; ++r) {
        if (ItemMergeOrderCell* cell = cells[static_cast<std::size_t>(r)]) {
            // Rows beyond the list get -1, which complete refuses.
            cell->orderIndex = r < size ? r : -1;
            cell->refreshView();
        }
    }
}

// The time is asked for again after a draw, because the first answer was the negative one of the
// period that ended.
bool LayerMergeOrder::countdownStep() {
    const int left = getRefreshLeftTime();
    if (left < 0) {
        generateOrders();
        setTextFitted(countdownText, formatCountdown(getRefreshLeftTime()));
        return true;
    }
    setTextFitted(countdownText, formatCountdown(left));
    return false;
}

void LayerMergeOrder::onTick(float) {
    // A new list may have another number of slots, so the whole view is laid out again and not
    // just the rows.
    if (countdownStep()) {
        refreshView();
    }
}

void LayerMergeOrder::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag == kTagClose) {
        closeWithTapSound();
        return;
    }
    // Played after the close case, which has its own tap sound.
    playSound(kClickSound);
    if (tag == kTagRedraw) {
        redrawForCoins();
    } else if (tag >= kTagFirstRow && tag < kTagFirstRow + kRows) {
        complete(tag - kTagFirstRow);
    }
}

void LayerMergeOrder::redrawForCoins() {
    if (ItemCoins::getCoins() < kRedrawPrice) {
        // Too few coins opens the store on the merge screen and leaves the orders unchanged.
        if (auto screen = SceneMerge::instance.lock()) {
            LayerMergeStore::open(screen.get());
        }
        return;
    }
    // The coins and the list they buy are one batch; the period runs on.
    engine::KeyValueStore::instance().batch([] {
        ItemCoins::addCoins(-kRedrawPrice);
        generateOrders();
    });
    refreshView();
}

void LayerMergeOrder::complete(int row) {
    ItemMergeOrderCell* cell = cells[static_cast<std::size_t>(row)];
    if (!cell || cell->orderIndex < 0) {
        return;
    }
    // The callback is called before completeOrder returns, so capturing the bare cell pointer is
    // enough.
    switch (completeOrder(cell->orderIndex,
                          [cell](const MergeOrderData& order) { cell->flyReward(order); })) {
    case Completion::kMissing:
        // The row's button leads back to the board.
        close(kCloseSound);
        return;
    case Completion::kNoRoom:
        ItemMergeTips::showTip(getStringById(kNoRoomRow));
        return;
    case Completion::kCompleted:
        cell->refreshView();
        return;
    case Completion::kNoOrder:
        return;
    }
}

void LayerMergeOrder::close(const char* sound) {
    // The sound depends on closePopup accepting the call, so a refused close stays silent.
    if (closePopup(80, 100, false)) {
        playSound(sound);
    }
}
