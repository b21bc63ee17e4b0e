/*
 * Draws one order from the shared list LayerMergeOrder::datas into a row of layout nodes and
 * starts the flight of its reward. bindNode looks up the row's widgets once and keeps plain
 * pointers to them; refreshView then reads the order afresh through orderIndex on each call. The
 * owned counts come ready in the order record, filled by ItemOrderIcon::countOwnedRequirements, so
 * that count has to run before a redraw can show current numbers.
 */
#include "merge/ItemMergeOrderCell.h"

#include "merge/LayerMergeOrder.h"
#include "merge/NodeMergeCell.h"
#include "merge/SceneMerge.h"

#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kButtonEntry = 948;
constexpr int kPicture1Entry = 3290;
constexpr int kPicture2Entry = 3291;
constexpr int kCount1Entry = 3292;
constexpr int kCount2Entry = 3293;
constexpr int kRewardEntry = 96;
constexpr int kMissingRow = 443;
constexpr int kHandInRow = 437;
constexpr int kIconYOffset = 15;
constexpr float kFlyScale = 0.3f;
constexpr engine::Vec2 kCounterOffset{-84.0f, 0.0f};
constexpr engine::Color4B kNoneColour{255, 0, 0, 255};
constexpr engine::Color4B kOwnedColour{0, 65, 255, 255};

void showCount(engine::Text* text, int count) {
    setTextFitted(text, std::to_string(count));
    if (text) {
        text->setTextColor(count < 1 ? kNoneColour : kOwnedColour);
    }
}

void showItem(engine::Sprite* picture, int type, int level) {
    if (picture) {
        picture->setSpriteFrame(NodeMergeCell::itemSpritePath(type, level));
    }
}

} // namespace

std::shared_ptr<ItemMergeOrderCell> ItemMergeOrderCell::create() {
    return std::make_shared<ItemMergeOrderCell>();
}

// A null row returns right after the index is stored, before any lookup. The cell becomes a child
// of the row it draws, and a widget field is null when its entry is of another type, so the later
// code tests the pointers before use.
void ItemMergeOrderCell::bindNode(engine::Node* row, int order) {
    rowNode = row;
    orderIndex = order;
    if (!row) {
        return;
    }
    row->addChild(self(), 0, getEncString(kNodeNameEntry));
    button = dynamic_cast<engine::Widget*>(childByEntry(row, kButtonEntry));
    picture1 = dynamic_cast<engine::Sprite*>(childByEntry(row, kPicture1Entry));
    picture2 = dynamic_cast<engine::Sprite*>(childByEntry(row, kPicture2Entry));
    count1 = dynamic_cast<engine::Text*>(childByEntry(row, kCount1Entry));
    count2 = dynamic_cast<engine::Text*>(childByEntry(row, kCount2Entry));
    rewardNode = childByEntry(row, kRewardEntry);
}

void ItemMergeOrderCell::refreshView() {
    const auto& orders = LayerMergeOrder::datas;
    // An index can outlive the order it named. With three orders, 0 to 2 pass, while 3 or -1 hides
    // the row and stops before the list is read.
    const bool has = orderIndex >= 0 && orderIndex < static_cast<int>(orders.size());
    if (rowNode) {
        rowNode->setVisible(has);
    }
    if (!has) {
        return;
    }
    const MergeOrderData& order = orders[static_cast<std::size_t>(orderIndex)];
    showCount(count1, order.ownedCount1);
    showCount(count2, order.ownedCount2);
    // One of each item is enough: counts of 2 and 0 still give the missing text, 1 and 1 give the
    // hand-in text.
    const bool ready = order.ownedCount1 >= 1 && order.ownedCount2 >= 1;
    setTextById(textChild(button), ready ? kHandInRow : kMissingRow);
    showItem(picture1, order.type1, order.level1);
    showItem(picture2, order.type2, order.level2);
    if (rewardNode) {
        // The old icon goes first, otherwise repeated redraws would stack icons on the reward
        // node.
        rewardNode->removeAllChildren();
        if (auto icon = ItemManager::createItemIcon(GameItem(order.rewardKind), order.rewardAmount,
                                                    kIconYOffset, true)) {
            rewardNode->addChild(icon);
        }
    }
}

// The order is passed in, so the flight does not depend on orderIndex. It starts at the reward
// node's origin in world coordinates and ends at ItemCoins::endPos when no merge layer is alive to
// give a target.
void ItemMergeOrderCell::flyReward(const MergeOrderData& order) {
    std::shared_ptr<SceneMerge> layer = SceneMerge::instance.lock();
    const engine::Vec2 from =
        rewardNode ? rewardNode->convertToWorldSpace({0.0f, 0.0f}) : engine::Vec2{};
    const engine::Vec2 to = layer ? layer->coinFlyTarget(kCounterOffset) : ItemCoins::endPos;
    if (order.rewardKind == static_cast<int>(GameItem::Coins)) {
        ItemCoins::flyCoins(layer.get(), from, to, order.rewardAmount);
        return;
    }
    ItemManager::flyItemIcon(GameItem(order.rewardKind), layer.get(), from, to, order.rewardAmount,
                             kFlyScale);
}
