/*
 * Remembers which event's shop was used last and shows the popup for a delivered pack. The type
 * lives in two places, in memory and under kTypeKey in the store, and deliveryType prefers the
 * stored one. For the popup, create runs init, which binds the buttons and finds the goods holder.
 * setAmounts has to come before showGoods, which reads the amounts while it builds the icons.
 */
#include "events/minigames/LayerMiniGamePackComplete.h"

#include "engine/Widgets.h"
#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <climits>
#include <string>

int LayerMiniGamePackComplete::type = 0;

namespace {

// The registered lambda puts only the type in memory back to 0; a stored type is not changed by it
// and still wins in deliveryType.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMiniGamePackComplete::type = 0; });

constexpr const char* kTypeKey = "minigame_pack_type";
// No stored type yet: the memory's holds.
constexpr int kNoStoredType = INT_MIN;
constexpr int kLayoutEntry = 3445;
constexpr int kOpenEnd = 35;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kConfirmRow = 3;
constexpr int kMessageRow = 17;

} // namespace

void LayerMiniGamePackComplete::setType(int shopType) {
    type = shopType;
    setStoredInt(kTypeKey, shopType);
}

int LayerMiniGamePackComplete::deliveryType() {
    const int stored = getStoredInt(kTypeKey, kNoStoredType);
    if (stored == kNoStoredType) {
        return type;
    }
    // Any stored value but 1 counts as the magic pair, so a stored 7 gives 0. The branch above
    // returns the type in memory unmapped.
    return stored == kMonkeyRunType ? kMonkeyRunType : kMagicPairType;
}

std::shared_ptr<LayerMiniGamePackComplete> LayerMiniGamePackComplete::create() {
    auto popup = std::make_shared<LayerMiniGamePackComplete>();
    popup->init();
    return popup;
}

void LayerMiniGamePackComplete::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    // Without a panel goodsHolder_ stays null, and showGoods then records the goods but draws
    // nothing.
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    engine::Node* confirm = tagged(panel->getChildByName("btn_confirm"), kConfirmTag);
    bindButton(confirm);
    setTextById(textChild(confirm), kConfirmRow);
    setTextById(panel->getChildByName<engine::Text>("message"), kMessageRow);
    goodsHolder_ = panel->getChildByName("goods");
}

void LayerMiniGamePackComplete::setAmounts(int boosters, int coins, int tickets) {
    amounts = {boosters, coins, tickets};
}

void LayerMiniGamePackComplete::showGoods(GameItem booster, GameItem coins, GameItem tickets) {
    goods = {booster, coins, tickets};
    goodsShown = true;
    if (!goodsHolder_) {
        return;
    }
    for (std::size_t i = 0; i < goods.size(); ++i) {
        engine::Node* slot = goodsHolder_->getChildByName("slot" + std::to_string(i));
        if (!slot) {
            continue;
        }
        // Emptied first, so a second call replaces the icon instead of stacking another on it.
        slot->removeAllChildren();
        if (auto icon = ItemManager::createItemIconPlatform(goods[i], amounts[i], 0, true)) {
            slot->addChild(icon);
        }
    }
}

void LayerMiniGamePackComplete::onButtonTouch(engine::Widget* button,
                                              engine::TouchEventType touch) {
    if (touch != engine::TouchEventType::Ended || !button) {
        return;
    }
    // The tag is not looked at: close and confirm both just close the popup.
    closePopup(kCloseStart, kCloseEnd);
}
