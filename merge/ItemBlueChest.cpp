/*
 * Keeps the stored counts of merge chests by kind and runs the button that opens one onto the
 * merge board. Opening takes a chest and spawns its items in one store batch, while a button with
 * no chests leads to the store screen. Tickets become chests of kind 0 in two stages: they are
 * spent for a pending credit, which a flying chest pays when it lands. registerFlyKind supplies
 * the function that turns this credit into chests. Changes to a count are announced with
 * kChangedNotice, which each bound button observes.
 */
#include "merge/ItemBlueChest.h"

#include "merge/ItemButtonStorage.h"
#include "merge/ItemMergeTips.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeStore.h"
#include "merge/MergeModeRules.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

namespace {

constexpr std::array<int, ItemBlueChest::kKindCount> kChestLayoutEntries{3100, 3159, 3160};
constexpr int kHeldFrame = 1;
constexpr int kOpenLastFrame = 109;
// The count's notice waits for the opening frames.
constexpr float kOpenNoticeDelay = 1.8f;
constexpr float kTicketChestDelay = 0.5833333f;
constexpr float kTicketChestScale = 1.6f;
constexpr float kTicketChestEndScale = 0.5f;
constexpr float kTicketChestWait = 1.0f / 6.0f;
constexpr float kTicketChestFlySeconds = 1.0f;
constexpr engine::Vec2 kTicketChestEnd{10.0f, 0.0f};
constexpr int kNoRoomTipRow = 446;
constexpr int kDefaultKind0 = 2;

std::string countKey(int kind) {
    return "merge_chest_count" + std::to_string(kind);
}

bool isKind(int kind) {
    return kind >= 0 && kind < ItemBlueChest::kKindCount;
}

// The count comes in as long long so that callers can add without overflow. The result is held
// between 0 and INT_MAX: 2 chests with a delta of -5 give -3, stored as 0.
void storeCount(int kind, long long count) {
    setStoredInt(countKey(kind), static_cast<int>(std::clamp<long long>(count, 0, INT_MAX)));
}

engine::Node* countHolder(engine::Node* node) {
    return childByEntry(childByEntry(node, 2), 1);
}

} // namespace

std::shared_ptr<ItemBlueChest> ItemBlueChest::create() {
    return std::make_shared<ItemBlueChest>();
}

ItemBlueChest::~ItemBlueChest() {
    // The observer is registered with a plain this, so it has to go before the object does.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// [SECTION] stored counts

int ItemBlueChest::chestCount(int kind) {
    if (!isKind(kind)) {
        return 0;
    }
    // Before anything is stored, kind 0 reads as 2 chests and the other kinds as none.
    return getStoredInt(countKey(kind), kind == 0 ? kDefaultKind0 : 0);
}

void ItemBlueChest::addChests(int delta, int kind) {
    if (!isKind(kind)) {
        return;
    }
    storeCount(kind, static_cast<long long>(chestCount(kind)) + delta);
    engine::NotificationCenter::getInstance().post(kChangedNotice);
}

void ItemBlueChest::reset() {
    // The counts are written in one batch. Tickets are left as they are, and no notice is posted.
    engine::KeyValueStore::instance().batch([] {
        storeCount(0, kDefaultKind0);
        storeCount(1, 0);
        storeCount(2, 0);
    });
}

int ItemBlueChest::getTickets() {
    // A negative stored value reads as 0, so addTickets also starts from 0 in that case.
    return std::max(getStoredInt("merge_ticket", 0), 0);
}

void ItemBlueChest::addTickets(int n) {
    const long long sum = static_cast<long long>(getTickets()) + n;
    setStoredInt("merge_ticket", static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
}

void ItemBlueChest::registerFlyKind() {
    // Uses the same key as the credit made in launchTicketChests. Payment goes through addChests,
    // so the notice is posted as well.
    FlyCredit::registerKind(kPendingChestsKey, [](int n) { addChests(n, 0); });
}

// [SECTION] the button

void ItemBlueChest::bindNode(engine::Node* node, engine::Node* parent, int kindIn) {
    chestNode = node;
    // An unknown kind becomes 0, which keeps the later lookups by kind within their arrays.
    kind = isKind(kindIn) ? kindIn : 0;
    timeline = runLayoutTimeline(node, kChestLayoutEntries[kind], kHeldFrame);
    parentNode = parent;
    if (parent) {
        parent->addChild(self(), 0, kNodeName);
    }
    engine::Node* holder = countHolder(node);
    button = dynamic_cast<engine::Widget*>(childByEntry(holder, 74));
    bindWidgetTouch(button, self(), [this](engine::Widget* pressed, engine::TouchEventType type) {
        onButtonTouch(pressed, type);
    });
    countText = textChild(holder);
    refreshView();
    // Only the button of kind 0 converts tickets, as they turn into chests of that kind.
    if (kind == 0) {
        convertTicketsToChests();
    }
    engine::NotificationCenter::getInstance().addObserver(this, kChangedNotice,
                                                          [this] { onChestsChanged(); });
}

void ItemBlueChest::refreshView() {
    if (countText) {
        countText->setString("x" + std::to_string(chestCount(kind)));
    }
    if (chestNode) {
        chestNode->setVisible(mergeChestButtonShown(kind, chestCount(1), chestCount(2)));
    }
    if (timeline) {
        // Puts the chest back to its resting frame. A refresh during the opening would cut the
        // animation off, which is why openChest delays its notice.
        timeline->gotoFrameAndPause(kHeldFrame);
    }
}

void ItemBlueChest::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    if (chestCount(kind) < 1) {
        // The store is opened only if the parent does not have it already, so repeated taps don't
        // stack it.
        if (parentNode && !parentNode->getChildByName(LayerMergeStore::kNodeName)) {
            LayerMergeStore::open(parentNode);
        }
        return;
    }
    openChest();
}

void ItemBlueChest::openChest() {
    const MergeChestSpawn spawn = mergeChestSpawns[kind];
    // Room for the whole spawn is checked before anything is taken. A chest of 4 items with 3 free
    // cells stays closed and shows the tip, and its count does not change.
    if (!board || !board->hasEmptyCells(spawn.count)) {
        ItemMergeTips::showTip(getStringById(kNoRoomTipRow));
        auto guide = LayerGuide::instance.lock();
        if (guide && board && board->storageButton) {
            guide->tryShowMergeStorageGuide1(board->storageButton->getButtonNode());
        }
        return;
    }
    playSound("qx_nyl_she");
    if (timeline) {
        timeline->gotoFrameAndPlay(kHeldFrame, kOpenLastFrame, false);
    }
    // The chest is taken at the tap, with the board it filled: a second tap during the opening
    // frames finds the count already lowered.
    engine::KeyValueStore::instance().batch([&] {
        board->spawnItems(spawn.count, spawn.maxLevel);
        // Written with storeCount because addChests would post the notice at once, ahead of the
        // delayed one below.
        storeCount(kind, static_cast<long long>(chestCount(kind)) - 1);
    });
    runAfterDelay(
        this, [] { engine::NotificationCenter::getInstance().post(kChangedNotice); },
        kOpenNoticeDelay);
}

// [SECTION] tickets to chests

void ItemBlueChest::convertTicketsToChests() {
    // Only a first look, nothing is spent yet. The tickets stay in the store during the delay, so
    // if the button goes away before the launch none are lost.
    if (mergeChestsFromTickets(getTickets()) < 1) {
        return;
    }
    runAfterDelay(
        this, [this] { launchTicketChests(); }, kTicketChestDelay);
}

void ItemBlueChest::launchTicketChests() {
    int n = 0;
    std::shared_ptr<FlyCredit> credit;
    // The tickets are read again here and spent with the chests they make, stored as in flight.
    engine::KeyValueStore::instance().batch([&] {
        n = mergeChestsFromTickets(getTickets());
        if (n < 1) {
            return;
        }
        // Takes only the tickets the new chests cost. If a chest cost 10, then 25 tickets making 2
        // chests would leave 5.
        setStoredInt("merge_ticket", getTickets() - kMergeTicketsPerChest * n);
        // The credit is created in the same batch as the spending, so the store does not keep one
        // without the other.
        credit = FlyCredit::create(kPendingChestsKey, n);
    });
    // Without a credit no tickets were spent, so there is nothing to pay or to show.
    if (!credit) {
        return;
    }
    std::shared_ptr<engine::Node> fly =
        chestNode ? engine::loadLayout(getEncString(kChestLayoutEntries[0])) : nullptr;
    // With no button node or no layout there is nothing to fly, and the chests are paid at once
    // because their tickets are already gone.
    if (!fly) {
        credit->payRest();
        return;
    }
    runLayoutTimeline(fly.get(), kChestLayoutEntries[0], kHeldFrame);
    if (engine::Text* text = textChild(countHolder(fly.get()))) {
        text->setString("x" + std::to_string(n));
    }
    const engine::Vec2 worldStart{isTallScreen() ? 440.0f : 360.0f, 640.0f};
    // The fly becomes a child of chestNode, so the screen point has to be converted to that node's
    // space.
    const engine::Vec2 start = chestNode->convertToNodeSpace(worldStart);
    fly->setPosition(start);
    fly->setScale(kTicketChestScale);
    fly->setVisible(false);
    // As a child of the fly the credit lives as long as the fly does, which keeps the plain
    // pointer used by the landing callback valid.
    fly->addChild(credit);
    chestNode->addChild(fly);
    const engine::Vec2 c1 = ItemManager::curveControlPointMirrored(start, kTicketChestEnd);
    const engine::Vec2 c2 = ItemManager::curveControlPointMirrored(start, kTicketChestEnd);
    FlyCredit* owed = credit.get();
    // The fly waits hidden for a sixth of a second, then appears with its sound and moves and
    // shrinks together for one second. The payment has to come before RemoveSelf, which lets go of
    // the fly and the credit with it.
    fly->runAction(engine::Sequence::create(
        engine::DelayTime::create(kTicketChestWait),
        engine::CallFunc::create([] { playSound("qx_fir_offer"); }), engine::Show::create(),
        engine::Spawn::create(
            engine::BezierTo::create(kTicketChestFlySeconds, c1, c2, kTicketChestEnd),
            engine::ScaleTo::create(kTicketChestFlySeconds, kTicketChestEndScale)),
        engine::CallFunc::create([this, owed] {
            owed->payRest();
            // The count is drawn again after the payment, so it includes the new chests.
            refreshView();
        }),
        engine::RemoveSelf::create()));
}
