// The merge mode as a player plays it on its board: a build's ready item is placed, an order whose
// two items are owned is handed in, two equal items are dragged together, and a chest is opened
// while the board has room for what it holds. The screens the merge opens over its board (the
// build, its reward, the orders, a help or the store) are played or closed by the same player;
// the store sells its first pack when the season buys it.

#include "host/season/SeasonPlayers.h"

#include "engine/KeyValueStore.h"
#include "engine/Widgets.h"
#include "host/Autoplay.h"
#include "merge/ItemBlueChest.h"
#include "merge/ItemMergeBuildIcon.h"
#include "merge/ItemOrderIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeBuild.h"
#include "merge/LayerMergeBuildReward.h"
#include "merge/LayerMergeOrder.h"
#include "merge/LayerMergeStore.h"
#include "merge/MergeModeRules.h"
#include "merge/MergeOrderData.h"
#include "merge/MergeRules.h"
#include "merge/SceneMerge.h"

#include <string>
#include <vector>

namespace {

// Steps on the board per opening: the level timer runs on meanwhile.
constexpr int kBoardSteps = 120;
// Beyond this the screens over the board are left to the road too.
constexpr int kMaxSteps = kBoardSteps + 40;
// Openings of the build screen and of the orders per opening of the merge: each should play.
constexpr int kScreenVisits = 3;
// Steps the build screen stays with no ready item left: a placed item jumps into the picture for
// 0.7 s, and the screen must not go before it lands.
constexpr int kBuildSettleSteps = 5;
// The reward of a finished build opens some 1.8 s after its last item was tapped.
constexpr int kRewardWaitSteps = 15;
// The merge popups close (or claim) with this tag.
constexpr int kCloseTag = 0;
constexpr int kStorePack = LayerMergeStore::kPackProducts[0];
// Taps on the store button an opening, before the store is left for the next one.
constexpr int kStoreTaps = 5;

// What the player did on this opening of the merge screen.
struct Visit {
    int buildVisits = 0;
    int orderVisits = 0;
    int buildIdleSteps = 0;
    bool ordersStuck = false;
    int storeTaps = 0;
    bool storeVisited = false;
    bool packPressed = false;
};

Visit& visit() {
    static Visit v;
    return v;
}

template <class T> void collect(engine::Node& node, std::vector<T*>& out) {
    for (const auto& child : node.getChildren()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            out.push_back(found);
        }
        collect(*child, out);
    }
}

template <class T> T* findBelow(engine::Node& node) {
    std::vector<T*> found;
    collect(node, found);
    return found.empty() ? nullptr : found.front();
}

bool tapWidget(SeasonPlay& p, engine::Widget* widget) {
    return tappable(widget) && p.autoplay.tapNode(widget);
}

NodeMergeCell* cellAt(const LayerMergeBoard& board, int index) {
    return board.cellAt(index % kMergeColumns, index / kMergeColumns);
}

// The item two of these become exists: below its chain's top, or a longer chain is in play.
bool canMergeUp(const NodeMergeCell& cell) {
    return cell.level < mergeMaxLevel(cell.type) ||
           mergeUpResult({cell.type, cell.level}, LayerMergeBuild::spawnTypeCount(), 0);
}

// A cell is where the finger finds it: not flying in, returning or merging.
bool atRest(const NodeMergeCell& cell) {
    return cell.getNumberOfRunningActions() == 0 && cell.isVisible();
}

engine::Vec2 worldPlace(const LayerMergeBoard& board, const NodeMergeCell& cell) {
    return board.convertToWorldSpace(LayerMergeBoard::cellPosition(cell.column, cell.row));
}

// The first pair of equal items that merges, the first dragged onto the second; true also while
// such a pair waits for its items to settle.
bool dragPair(SeasonPlay& p, LayerMergeBoard& board) {
    const auto before = board.records();
    const std::vector<int> pairs = mergeHintPairs(before);
    bool settling = false;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const NodeMergeCell* from = cellAt(board, pairs[i]);
        const NodeMergeCell* to = cellAt(board, pairs[i + 1]);
        if (!canMergeUp(*to)) {
            continue;
        }
        if (!atRest(*from) || !atRest(*to)) {
            settling = true;
            continue;
        }
        p.autoplay.drag(worldPlace(board, *from), worldPlace(board, *to));
        p.played = p.played || board.records() != before;
        return true;
    }
    return settling;
}

// The chest button that shows, when it holds a chest whose items the board has room for.
bool openChest(SeasonPlay& p, SceneMerge& merge, const LayerMergeBoard& board) {
    std::vector<ItemBlueChest*> chests;
    collect(merge, chests);
    for (ItemBlueChest* chest : chests) {
        const int count = ItemBlueChest::chestCount(chest->kind);
        if (chest->chestNode == nullptr || !chest->chestNode->isVisibleInTree() || count < 1 ||
            !board.hasEmptyCells(mergeChestSpawns[static_cast<std::size_t>(chest->kind)].count)) {
            continue;
        }
        if (tapWidget(p, chest->button)) {
            p.played = p.played || ItemBlueChest::chestCount(chest->kind) < count;
            return true;
        }
    }
    return false;
}

// The first order both of whose items the player owns, as the orders screen counts them.
int firstOwnedOrder() {
    const auto& orders = LayerMergeOrder::datas;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (orders[i].ownedCount1 >= 1 && orders[i].ownedCount2 >= 1) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The owned items, as the orders take them from the board and the storage.
std::string ownedItems() {
    auto& store = engine::KeyValueStore::instance();
    return store.getString(LayerMergeBoard::kPlateKey) + "|" + store.getString("merge_storage");
}

// Nothing useful is left: the screen is closed by its own button (the road's press of the close
// tag may find an info bar button of that tag first), waiting while it takes no tap.
bool leave(SeasonPlay& p, SceneMerge& merge) {
    return tapWidget(p, merge.closeButton) || p.steps < kMaxSteps;
}

bool playBoard(SeasonPlay& p, SceneMerge& merge) {
    if (merge.board == nullptr) {
        return leave(p, merge);
    }
    // Coins flying to the counter land before the screen goes, so they count for it.
    if (hasUnsettledFly(merge) && p.steps < kMaxSteps) {
        return true;
    }
    if (p.steps >= kBoardSteps) {
        return leave(p, merge);
    }
    Visit& v = visit();
    // A tap while the board still opens, or a guide shows, opens nothing: it is tried again.
    if (p.buys(kStorePack) && !v.storeVisited && v.storeTaps < kStoreTaps &&
        tapWidget(p, merge.storeButton)) {
        ++v.storeTaps;
        return true;
    }
    auto* buildIcon = findBelow<ItemMergeBuildIcon>(merge);
    if (!ItemMergeBuildIcon::finishedItems.empty() && v.buildVisits < kScreenVisits &&
        buildIcon != nullptr && tapWidget(p, buildIcon->button)) {
        ++v.buildVisits;
        return true;
    }
    // The orders button shows its badge while an order can be handed in.
    auto* orderIcon = findBelow<ItemOrderIcon>(merge);
    if (v.orderVisits < kScreenVisits && orderIcon != nullptr && orderIcon->badge != nullptr &&
        orderIcon->badge->isVisibleInTree() && tapWidget(p, orderIcon->button)) {
        ++v.orderVisits;
        return true;
    }
    return dragPair(p, *merge.board) || openChest(p, merge, *merge.board) || leave(p, merge);
}

bool playBuild(SeasonPlay& p, LayerMergeBuild& build) {
    Visit& v = visit();
    if (p.play(build, LayerMergeBuild::kTagReadyItem)) {
        v.buildIdleSteps = 0;
        return true;
    }
    // A build finished by the last item placed opens its reward over the screen by itself.
    const int shown = build.shownPage();
    const bool rewardDue = shown == LayerMergeBuild::buildIndex() &&
                           LayerMergeBuild::placedCount(shown) >=
                               LayerMergeBuild::counts[static_cast<std::size_t>(shown)];
    if (++v.buildIdleSteps < (rewardDue ? kRewardWaitSteps : kBuildSettleSteps)) {
        return true;
    }
    if (!p.press(build, LayerMergeBuild::kTagGo)) {
        p.press(build, kCloseTag);
    }
    return true;
}

// An order the shown counts say is owned is handed in; one the board has no room for the stones
// it gives (a tip tells so) is not tried again this opening.
bool playOrders(SeasonPlay& p, LayerMergeOrder& orders) {
    Visit& v = visit();
    const int order = firstOwnedOrder();
    if (!v.ordersStuck && order >= 0 && order < LayerMergeOrder::kRows) {
        const std::string before = ownedItems();
        if (p.press(orders, LayerMergeOrder::kTagFirstRow + order)) {
            const bool handedIn = ownedItems() != before;
            p.played = p.played || handedIn;
            v.ordersStuck = !handedIn;
            return true;
        }
    }
    if (v.ordersStuck) {
        v.orderVisits = kScreenVisits;
    }
    p.press(orders, LayerMergeOrder::kTagClose);
    return true;
}

// The pack is pressed once; the store stays open until its delivery, which credits over the
// board. False when there is nothing to buy: the store is closed as any other screen.
bool buyFromStore(SeasonPlay& p, LayerMergeStore& store) {
    Visit& v = visit();
    v.storeVisited = true;
    if (awaitsDelivery(p, kStorePack)) {
        return true;
    }
    if (v.packPressed || !p.buys(kStorePack) || !tapWidget(p, store.packButtons[0])) {
        return false;
    }
    v.packPressed = true;
    p.played = true;
    return true;
}

} // namespace

bool ownsMerge(engine::Node& screen) {
    return dynamic_cast<SceneMerge*>(&screen) != nullptr;
}

bool playMerge(SeasonPlay& p, engine::Node& screen) {
    if (p.steps == 0) {
        visit() = {};
    }
    if (auto* merge = dynamic_cast<SceneMerge*>(&screen)) {
        return playBoard(p, *merge);
    }
    if (p.steps >= kMaxSteps) {
        return false;
    }
    if (auto* build = dynamic_cast<LayerMergeBuild*>(&screen)) {
        return playBuild(p, *build);
    }
    if (auto* orders = dynamic_cast<LayerMergeOrder*>(&screen)) {
        return playOrders(p, *orders);
    }
    if (auto* store = dynamic_cast<LayerMergeStore*>(&screen);
        store != nullptr && buyFromStore(p, *store)) {
        return true;
    }
    if (dynamic_cast<LayerMergeBuildReward*>(&screen) != nullptr) {
        p.play(screen, kCloseTag);
        return true;
    }
    // A help, the store or a tip over the board: closed, its close at the top when it has no
    // button of the merge popups' close tag. Nothing to press yet: its opening frames run.
    if (!p.press(screen, kCloseTag)) {
        p.autoplay.tapTopmostButton(screen);
    }
    return true;
}
