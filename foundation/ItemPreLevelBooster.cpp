/*
 * Drives one booster slot of a popup layout it does not own: bindNode finds the panels, hooks the
 * button and draws the first view. A release of the button goes through onReleased, which toggles
 * the selection or buys one booster, and then refreshView redraws from the stored data. The
 * selection is not a member: it lives in LayerPlayLevel::isSelect, so the slot and its popup share
 * it. The kind has to be set before bindNode, as create does, because the picture and the view are
 * chosen from it.
 */
#include "foundation/ItemPreLevelBooster.h"

#include "board/LayerPlayLevel.h"
#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kTimelineEntry = 158;
constexpr int kButtonEntry = 74;
constexpr int kCountPanelEntry = 75;
constexpr int kPricePanelEntry = 76;
constexpr int kPanelAEntry = 160;
constexpr int kPanelBEntry = 161;
constexpr int kPanelCEntry = 164;
constexpr int kTimerPanelEntry = 165;
// A name prefix, not a whole name: bindNode appends 1 to 4 to it.
constexpr int kPictureEntry = 166;
// Flag indexes and picture numbers are offsets from this kind, so kinds 3 to 6 must stay
// contiguous in GameItem.
constexpr int kFirstKind = static_cast<int>(GameItem::Lightning);
constexpr int kLastKind = static_cast<int>(GameItem::BucketTiles);
constexpr std::uint8_t kLockedOpacity = 128;
constexpr float kPressScale = 1.05f;
constexpr float kPressSeconds = 0.05f;

void show(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void setNodeOpacity(engine::Node* node, std::uint8_t opacity) {
    if (node) {
        node->setOpacity(opacity);
    }
}

void scaleParent(engine::Widget* button, float scale) {
    if (button && button->getParent()) {
        button->getParent()->runAction(engine::ScaleTo::create(kPressSeconds, scale));
    }
}

} // namespace

std::shared_ptr<ItemPreLevelBooster> ItemPreLevelBooster::create(GameItem kind) {
    auto slot = std::make_shared<ItemPreLevelBooster>();
    slot->init();
    slot->setKind(kind);
    return slot;
}

void ItemPreLevelBooster::useItem(GameItem kind) {
    if (ItemManager::isUnlimitedActive(kind) || ItemManager::getItemCount(kind) < 1) {
        return;
    }
    ItemManager::addItemCount(kind, -1);
}

bool ItemPreLevelBooster::init() {
    return true;
}

// Returns a reference into the popup's array, so callers write the choice through it even though
// the method is const. Kind 3 maps to index 0 and kind 6 to index 3.
bool& ItemPreLevelBooster::selectionFlag() const {
    const int k = static_cast<int>(kind_);
    // A kind outside the pre-level range selects nothing of the popup's.
    static bool none = false;
    if (k < kFirstKind || k > kLastKind) {
        // Cleared on each call, so a true written through an earlier reference does not linger.
        none = false;
        return none;
    }
    return LayerPlayLevel::isSelect[static_cast<std::size_t>(k - kFirstKind)];
}

void ItemPreLevelBooster::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    // The node members are raw pointers and keep nothing alive: the layout must outlive the slot's
    // use of it. A null root_ also makes refreshView a no-op before binding.
    root_ = layoutRoot;
    timeline_ = runLayoutTimeline(layoutRoot, kTimelineEntry);
    holder->addChild(self());
    button_ = dynamic_cast<engine::Widget*>(childByEntry(layoutRoot, kButtonEntry));
    panelA_ = childByEntry(layoutRoot, kPanelAEntry);
    panelB_ = childByEntry(layoutRoot, kPanelBEntry);
    pricePanel_ = childByEntry(layoutRoot, kPricePanelEntry);
    countPanel_ = childByEntry(layoutRoot, kCountPanelEntry);
    panelC_ = childByEntry(layoutRoot, kPanelCEntry);
    timerPanel_ = childByEntry(layoutRoot, kTimerPanelEntry);
    bindWidgetTouch(button_, self(), [this](engine::Widget* w, engine::TouchEventType type) {
        onButtonTouch(w, type);
    });
    const std::string picturePrefix = getEncString(kPictureEntry);
    // The layout holds one picture per kind. For kind 5 the third is shown and kept in picture_,
    // and the other three are hidden.
    for (int k = kFirstKind; k <= kLastKind; ++k) {
        engine::Node* picture =
            layoutRoot->getChildByName(picturePrefix + std::to_string(k - kFirstKind + 1));
        show(picture, k == static_cast<int>(kind_));
        if (k == static_cast<int>(kind_)) {
            picture_ = picture;
        }
    }
    refreshView();
}

void ItemPreLevelBooster::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Began) {
        scaleParent(button, kPressScale);
        return;
    }
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound("qx_pol_moment");
    scaleParent(button, 1.0f);
    onReleased();
    refreshView();
}

// With stock, a tap just toggles: nothing is spent until useItem. Without stock, a selected slot
// is deselected for free, and an unselected one buys a single booster. The coin test is strict, so
// exactly the price is enough; with less, nothing is taken or selected and the store is requested.
void ItemPreLevelBooster::onReleased() {
    bool& selected = selectionFlag();
    if (ItemManager::getItemCount(kind_) >= 1) {
        selected = !selected;
        return;
    }
    if (selected) {
        selected = false;
        return;
    }
    const int price = ItemManager::getBoosterPrice(kind_);
    if (ItemCoins::getCoins() < price) {
        engine::NotificationCenter::getInstance().post("show_coins_store");
        return;
    }
    // The purchase selects at once. The stock is then 1, so the next tap takes the toggle path and
    // deselects without a refund; the booster stays owned.
    selected = true;
    // One batch: a process killed in between neither keeps the coins nor loses the booster.
    engine::KeyValueStore::instance().batch([&] {
        ItemCoins::addCoins(-price);
        ItemManager::addItemCount(kind_, 1);
    });
}

// Three exclusive states, tested in order: locked, unlimited, normal. Each one sets all the
// panels, because any other state may have been drawn before.
void ItemPreLevelBooster::refreshView() {
    if (!root_) {
        return;
    }
    const bool locked = !ItemManager::isItemUnlocked(kind_);
    const bool unlimited = !locked && ItemManager::isUnlimitedActive(kind_);
    const std::uint8_t opacity = locked ? kLockedOpacity : 255;
    setNodeOpacity(panelA_, opacity);
    setNodeOpacity(picture_, opacity);
    if (button_) {
        // Disabled during unlimited use too, so a tap can neither deselect the booster nor buy
        // one.
        button_->setEnabled(!locked && !unlimited);
    }
    show(timerPanel_, unlimited);
    if (locked) {
        show(panelA_, true);
        for (engine::Node* n : {panelB_, pricePanel_, countPanel_, panelC_}) {
            show(n, false);
        }
        return;
    }
    if (unlimited) {
        show(panelA_, false);
        show(panelB_, true);
        for (engine::Node* n : {pricePanel_, countPanel_, panelC_}) {
            show(n, false);
        }
        if (auto* text = textChild(timerPanel_)) {
            text->setString(formatHms(ItemManager::getUnlimitedSecondsLeft(kind_)));
        }
        // Drawing this state also selects, so the booster counts as chosen without a tap.
        selectionFlag() = true;
        return;
    }
    // Unselected shows panelA_ with either the price (stock 0) or the count (stock 3 shows "3").
    // Selected shows panelB_ and panelC_ and hides both numbers.
    const bool selected = selectionFlag();
    show(panelA_, !selected);
    show(panelB_, selected);
    show(panelC_, selected);
    if (selected) {
        show(pricePanel_, false);
        show(countPanel_, false);
        return;
    }
    const int count = ItemManager::getItemCount(kind_);
    show(pricePanel_, count < 1);
    show(countPanel_, count >= 1);
    if (count < 1) {
        if (auto* text = textChild(pricePanel_)) {
            text->setString(std::to_string(ItemManager::getBoosterPrice(kind_)));
        }
        return;
    }
    setTextFitted(textChild(countPanel_), std::to_string(count));
}
