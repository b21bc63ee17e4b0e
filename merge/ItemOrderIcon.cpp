/*
 * Keeps the orders button in step with the board. A plate change notice leads to refreshView,
 * which loads the orders, counts the owned items and then sets the button, lock and badge. The
 * counts are written into the shared LayerMergeOrder::datas, where ItemMergeOrderCell later reads
 * them.
 */
#include "merge/ItemOrderIcon.h"

#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeOrder.h"

#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"

#include <algorithm>

namespace {
constexpr int kTimelineEntry = 3285;
constexpr int kButtonEntry = 74;
constexpr int kBadgeEntry = 3264;
constexpr int kLockEntry = 748;
constexpr int kMinSlots = 3;
constexpr float kGuideDelay = 0.9f;
constexpr const char* kGuideKey = "ItemOrderIcon::guide";
} // namespace

// Goes through the owned items once per order. If the player owns two items of type 1 level 2 and
// one of type 3 level 1, an order for those two kinds gets the counts 2 and 1 and makes the result
// true.
bool ItemOrderIcon::countOwnedRequirements() {
    const auto& owned = LayerMergeBoard::itemDatas;
    if (owned.empty() || LayerMergeOrder::datas.empty()) {
        return false;
    }
    bool completable = false;
    for (MergeOrderData& order : LayerMergeOrder::datas) {
        // The orders keep their counts between calls, so each recount starts from zero.
        order.ownedCount1 = 0;
        order.ownedCount2 = 0;
        for (const MergeItemData& item : owned) {
            order.ownedCount1 += item.type == order.type1 && item.level == order.level1 ? 1 : 0;
            order.ownedCount2 += item.type == order.type2 && item.level == order.level2 ? 1 : 0;
        }
        // There is no early exit once an order is complete, since the orders after it need their
        // counts as well.
        completable = completable || (order.ownedCount1 >= 1 && order.ownedCount2 >= 1);
    }
    return completable;
}

std::shared_ptr<ItemOrderIcon> ItemOrderIcon::create() {
    return std::make_shared<ItemOrderIcon>();
}

// The registered callback holds a bare this and must not outlive the icon.
ItemOrderIcon::~ItemOrderIcon() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void ItemOrderIcon::bindNode(engine::Node* node, engine::Node* parent) {
    iconNode = node;
    parentNode = parent;
    if (parent) {
        parent->addChild(self(), 0, kNodeName);
    }
    if (node) {
        timeline = engine::loadTimeline(getEncString(kTimelineEntry));
        if (timeline) {
            node->runAction(timeline);
            timeline->pause();
        }
    }
    button = dynamic_cast<engine::Widget*>(childByEntry(node, kButtonEntry));
    badge = childByEntry(node, kBadgeEntry);
    lock = childByEntry(node, kLockEntry);
    bindWidgetTouch(button, self(), [this](engine::Widget* pressed, engine::TouchEventType type) {
        onButtonTouch(pressed, type);
    });
    engine::NotificationCenter::getInstance().addObserver(
        this, LayerMergeBoard::kPlateChangedNotice, [this] { onPlateChange(); });
    refreshView();
}

void ItemOrderIcon::refreshView() {
    // The orders are loaded before counting, because the count is written into that list.
    LayerMergeOrder::loadOrders();
    const bool completable = countOwnedRequirements();
    const bool open = LayerMergeOrder::orderSlotCount() >= kMinSlots;
    if (button) {
        button->setEnabled(open);
    }
    if (lock) {
        lock->setVisible(!open);
    }
    if (badge) {
        // A locked button shows no badge, even when some order could be completed.
        badge->setVisible(open && completable);
    }
    // The key keeps several board saves within the 0.9 second delay from queueing the guide more
    // than once.
    if (open && !isScheduled(kGuideKey)) {
        scheduleOnce(
            [this](float) {
                if (auto guide = LayerGuide::instance.lock()) {
                    guide->tryShowMergeOrderGuide1(iconNode);
                }
            },
            kGuideDelay, kGuideKey);
    }
}

void ItemOrderIcon::onButtonTouch(engine::Widget* pressed, engine::TouchEventType type) {
    applyButtonPressLook(pressed, type);
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound(PopupBase::kClickSound);
    // Without a popup or a parent to hold it the tap has no effect beyond its sound.
    if (auto popup = LayerMergeOrder::create(); popup && parentNode) {
        parentNode->addChild(popup, 0, LayerMergeOrder::kNodeName);
    }
}
