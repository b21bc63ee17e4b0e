/*
 * Opens the merge layer, wires its board, chests, icons and buttons, and looks after the season
 * behind them. No timer ends a season here: getLeftTime compares the stored end with the clock
 * and, when the rules ask for it, starts a new season, which wipes the saved progress and takes
 * down an open layer. init finds the layout groups first and creates the board before the chests
 * and the info bar, which take its pointer. Button touches come back through onButtonTouch, told
 * apart by tag.
 */
#include "merge/SceneMerge.h"

#include "merge/ItemBlueChest.h"
#include "merge/ItemButtonStorage.h"
#include "merge/ItemMergeBuildIcon.h"
#include "merge/ItemMergeInfoBar.h"
#include "merge/ItemMergeTips.h"
#include "merge/ItemOrderIcon.h"
#include "merge/ItemSetIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeBuild.h"
#include "merge/LayerMergeHelp.h"
#include "merge/LayerMergeOrder.h"
#include "merge/LayerMergeSet.h"
#include "merge/LayerMergeStorage.h"
#include "merge/LayerMergeStore.h"
#include "merge/MergeModeRules.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/LevelDataManager.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <array>

namespace {

constexpr const char* kEndKey = "merge_endtime";
constexpr const char* kShowTimeKey = "merge_showtime";
constexpr const char* kGuideKey = "merge_guide";
constexpr const char* kSound = "qx_cla_harvard";
constexpr int kLayoutEntry = 3203;
constexpr int kBackdropEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kHolderEntry = 3207;
constexpr int kGroupAEntry = 244;
constexpr int kGroupBEntry = 1710;
constexpr int kNodeCEntry = 212;
constexpr int kNodeCChildEntry = 3218;
constexpr int kInfoBarEntry = 3217;
constexpr int kStorageEntry = 3219;
constexpr int kTipsEntry = 3220;
constexpr int kBuildIconEntry = 3212;
constexpr int kBuildIconInnerEntry = 3213;
constexpr int kSetIconEntry = 3221;
constexpr int kOrderIconEntry = 3222;
constexpr int kCoinsEntry = 1195;
constexpr int kCloseEntry = 213;
constexpr int kHelpEntry = 246;
constexpr int kStoreEntry = 3225;
constexpr float kTallShift = 80.0f;
constexpr float kTallInfoBarDrop = 40.0f;
constexpr float kInfoBarScaleSeconds = 0.5f;
constexpr float kCloseSeconds = 0.6666667f;
constexpr int kChestZ = 2;

struct ChestSlot {
    int entry;
    int kind;
};
// Bound in this order: kind 0, then 2, then 1.
constexpr std::array<ChestSlot, 3> kChestSlots{{{3214, 0}, {3201, 2}, {3200, 1}}};

void postCheckShowLayer() {
    engine::NotificationCenter::getInstance().post("check_show_layer");
}

} // namespace

std::weak_ptr<SceneMerge> SceneMerge::instance;

std::shared_ptr<SceneMerge> SceneMerge::create() {
    auto layer = std::make_shared<SceneMerge>();
    return layer->init() ? layer : nullptr;
}

// [SECTION] season

int SceneMerge::getLeftTime() {
    const int now = nowSeconds();
    const MergeSeasonState state =
        mergeSeasonState(readStoredEndTime(kEndKey), now, LevelDataManager::getLevel());
    // Asking for the time left can therefore change saved data: a caller such as shouldAutoShow
    // may start a season just by asking.
    if (state.startsNew) {
        startSeason(now);
    }
    return state.left;
}

void SceneMerge::startSeason(int now) {
    // The new end and the wiped progress are stored together, so a season never starts half.
    engine::KeyValueStore::instance().batch([now] {
        // The sum is made in double, so a late clock cannot overflow an int.
        engine::KeyValueStore::instance().setDouble(kEndKey,
                                                    static_cast<double>(now) + kMergeSeasonSeconds);
        LayerMergeBoard::reset();
        LayerMergeBuild::reset();
        LayerMergeOrder::reset();
        LayerMergeSet::reset();
        LayerMergeStorage::reset();
        ItemBlueChest::reset();
    });
    // An open merge layer would store the old season's board into the new one.
    if (auto open = instance.lock(); open && open->getParent()) {
        // instance can still point at a layer that has already left the tree, which is why the
        // parent is checked too. The locked pointer keeps the layer alive to the end of this
        // block, although the tree lets go of it here.
        open->removeFromParent();
        postCheckShowLayer();
    }
}

bool SceneMerge::shouldAutoShow() {
    const int shown = getStoredInt(kShowTimeKey, 0);
    const int now = nowSeconds();
    return mergeShouldAutoShow(getLeftTime(), ItemBlueChest::chestCount(0),
                               ItemBlueChest::getTickets(), shown, now);
}

// [SECTION] opening

bool SceneMerge::init() {
    playSound(kSound);
    // Stored on every opening, by whatever route, since shouldAutoShow takes this time into
    // account before the layer is shown unasked.
    setStoredInt(kShowTimeKey, nowSeconds());
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(root, kBackdropEntry));
    playFrames(0, 60);
    panel_ = childByEntry(root, kPanelEntry);
    groupA_ = childByEntry(panel_, kGroupAEntry);
    groupB_ = childByEntry(panel_, kGroupBEntry);
    nodeC_ = childByEntry(panel_, kNodeCEntry);
    placeGroups();
    ItemMergeBuildIcon::create()->bindNode(
        childByEntry(childByEntry(groupA_, kBuildIconEntry), kBuildIconInnerEntry), this);
    // This has to run before bindWidgets, which copies the board's pointer into the info bar and
    // gives the board its storage button.
    bindBoardAndChests(childByEntry(panel_, kHolderEntry));
    bindWidgets(panel_);
    instance = std::static_pointer_cast<SceneMerge>(self());
    // The stored guide value goes from 1 to 2 here, so the help opens by itself once; with other
    // values it stays closed.
    if (getStoredInt(kGuideKey, 0) == 1) {
        addChild(LayerMergeHelp::create(), 0, LayerMergeHelp::kNodeName);
        setStoredInt(kGuideKey, 2);
    }
    return true;
}

void SceneMerge::placeGroups() {
    const bool tall = isTallScreen();
    if (tall) {
        moveNodeY(groupB_, kTallShift);
        moveNodeY(groupA_, -kTallShift);
    }
    if (nodeC_) {
        nodeC_->setPositionY(tall ? kTallShift : 0.0f);
    }
}

void SceneMerge::bindBoardAndChests(engine::Node* holder) {
    auto created = LayerMergeBoard::create();
    if (!created) {
        // Without a board the chests are left unbound, while init goes on to set up the rest of
        // the layer.
        return;
    }
    board = created.get();
    board->owner = this;
    board->setPosition({0.0f, 0.0f});
    // The node tree takes over ownership here; board is a plain pointer and must not be used once
    // the board has been destroyed.
    if (holder) {
        holder->addChild(created);
    } else {
        addChild(created);
    }
    for (const ChestSlot& slot : kChestSlots) {
        engine::Node* node = childByEntry(holder, slot.entry);
        auto chest = ItemBlueChest::create();
        chest->board = board;
        chest->bindNode(node, this, slot.kind);
        if (node) {
            // Raised above the board, which joined the holder after the layout's own nodes and
            // would otherwise be drawn over the chests.
            node->setLocalZOrder(kChestZ);
        }
    }
}

void SceneMerge::bindWidgets(engine::Node* panel) {
    const bool tall = isTallScreen();
    infoBarNode = childByEntry(groupB_, kInfoBarEntry);
    auto bar = ItemMergeInfoBar::create();
    bar->board = board;
    infoBar = bar.get();
    bar->bindNode(infoBarNode, this);
    if (infoBarNode) {
        moveNodeY(infoBarNode, tall ? -kTallInfoBarDrop : 0.0f);
        // The bar starts at nothing and grows in half a second; close plays the reverse.
        infoBarNode->setScale(0.0f);
        infoBarNode->runAction(engine::ScaleTo::create(kInfoBarScaleSeconds, 1.0f));
    }
    if (tall) {
        moveNodeY(childByEntry(nodeC_, kNodeCChildEntry), kTallShift);
    }
    auto storage = ItemButtonStorage::create();
    storage->bindNode(childByEntry(groupA_, kStorageEntry), panel ? panel : this);
    storageButton = storage.get();
    if (board) {
        board->storageButton = storageButton;
    }
    ItemMergeTips::create()->bindNode(childByEntry(panel, kTipsEntry), this);
    ItemSetIcon::create()->bindNode(childByEntry(groupA_, kSetIconEntry), panel ? panel : this);
    ItemOrderIcon::create()->bindNode(childByEntry(groupA_, kOrderIconEntry), panel ? panel : this);
    coinsNode = childByEntry(groupB_, kCoinsEntry);
    ItemCoins::create()->bindNode(coinsNode, this);
    // The tag given here is what onButtonTouch switches on. The cast yields null when the node is
    // no widget.
    closeButton =
        dynamic_cast<engine::Widget*>(tagged(childByEntry(groupB_, kCloseEntry), kTagClose));
    bindButton(closeButton);
    storeButton =
        dynamic_cast<engine::Widget*>(tagged(childByEntry(groupA_, kStoreEntry), kTagStore));
    bindButton(storeButton);
    bindButton(tagged(childByEntry(groupB_, kHelpEntry), kTagHelp));
}

engine::Vec2 SceneMerge::coinFlyTarget(engine::Vec2 offset) const {
    // Without the coins node the shared ItemCoins::endPos is returned as it is and the offset is
    // not added. With the node at world (300, 900), an offset of (10, 0) gives (310, 900).
    if (!coinsNode) {
        return ItemCoins::endPos;
    }
    return coinsNode->convertToWorldSpace({0.0f, 0.0f}) + offset;
}

// [SECTION] buttons

void SceneMerge::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Only the release counts; otherwise the other touch events of the same press would act as
    // well.
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    playSound(kClickSound);
    switch (button->getTag()) {
    case kTagStore:
        // While a child of that name is present another tap opens nothing, so store layers do not
        // stack up.
        if (!getChildByName(LayerMergeStore::kNodeName)) {
            LayerMergeStore::open(this);
        }
        return;
    case kTagHelp:
        if (!getChildByName(LayerMergeHelp::kNodeName)) {
            addChild(LayerMergeHelp::create(), 0, LayerMergeHelp::kNodeName);
        }
        return;
    case kTagClose:
        close();
        return;
    default:
        return;
    }
}

void SceneMerge::close() {
    // The bar shrinks in 0.5 s, less than the 0.667 s handed to closeResumingQueue, so it is gone
    // before that time runs out.
    if (infoBarNode) {
        infoBarNode->runAction(engine::ScaleTo::create(kInfoBarScaleSeconds, 0.0f));
    }
    closeResumingQueue(100, 140, false, kCloseSeconds);
    playSound(kSound);
}
