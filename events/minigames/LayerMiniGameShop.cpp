/*
 * Runs both ticket shops on one implementation: each create passes its own layout, title row and
 * pack type to the shared init, and each buy button carries its pack number as its tag. A tap on a
 * pack records the shop's pack type through LayerMiniGamePackComplete, then sends the platform
 * message for that pack. A tap on a button with another tag closes the shop.
 */
#include "events/minigames/LayerMiniGameShop.h"

#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGamePackComplete.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kMagicPairLayoutEntry = 3450;
constexpr int kMonkeyRunLayoutEntry = 3476;
constexpr int kOpenEnd = 50;
constexpr int kCloseStart = 163;
constexpr int kCloseEnd = 183;
constexpr int kMagicPairTitleRow = 499;
constexpr int kMonkeyRunTitleRow = 349;
// Message 75 + tag buys store product 25 + tag (26 to 28).
constexpr int kBuyMessageBase = 75;

} // namespace

std::shared_ptr<LayerMagicPairShop> LayerMagicPairShop::create() {
    auto shop = std::make_shared<LayerMagicPairShop>();
    shop->init(kMagicPairLayoutEntry, kMagicPairTitleRow,
               LayerMiniGamePackComplete::kMagicPairType);
    return shop;
}

std::shared_ptr<LayerMonkeyRunShop> LayerMonkeyRunShop::create() {
    auto shop = std::make_shared<LayerMonkeyRunShop>();
    shop->init(kMonkeyRunLayoutEntry, kMonkeyRunTitleRow,
               LayerMiniGamePackComplete::kMonkeyRunType);
    return shop;
}

void LayerMiniGameShop::init(int layoutEntry, int titleRow, int packType) {
    packType_ = packType;
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(layoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    setTextById(panel->getChildByName<engine::Text>("title"), titleRow);
    engine::Node* packs = panel->getChildByName("packs");
    // packs is tested in the loop condition, so a layout without that node binds no buy button.
    // Tags 1 to 3 look for Node1 to Node3.
    for (int tag = kFirstPackTag; packs && tag <= kLastPackTag; ++tag) {
        engine::Node* pack = packs->getChildByName("Node" + std::to_string(tag));
        bindButton(tagged(pack ? pack->getChildByName("btn_buy") : nullptr, tag));
    }
}

void LayerMiniGameShop::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag >= kFirstPackTag && tag <= kLastPackTag) {
        playSound(kClickSound);
        // Has to stay ahead of the message: the delivery reads this type to choose the event it
        // credits, so it must be in place before the purchase can complete.
        LayerMiniGamePackComplete::setType(packType_);
        // Pack 2 sends message 77, which buys product 27. The return below leaves the shop open
        // during the purchase.
        sendPlatformMessage(kBuyMessageBase + tag);
        return;
    }
    // The close button's tag 0 lies outside the pack range and ends here.
    closePopup(kCloseStart, kCloseEnd);
}
