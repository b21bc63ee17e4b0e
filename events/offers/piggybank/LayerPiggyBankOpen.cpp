#include "events/offers/piggybank/LayerPiggyBankOpen.h"

#include "engine/Director.h"
#include "engine/Widgets.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kLayoutEntry = 3522;
constexpr int kOpenEnd = 180;
constexpr int kCloseStart = 200;
constexpr int kCloseEnd = 220;
// The collect button borrows the first half of the bank's "save ... more" hint.
constexpr int kCollectRow = 580;
constexpr float kCoinSoundDelay = 1.1666666f;
constexpr engine::Vec2 kFlyFrom{360.0f, 640.0f};
constexpr engine::Vec2 kFlyFromTall{440.0f, 640.0f};

} // namespace

std::shared_ptr<LayerPiggyBankOpen> LayerPiggyBankOpen::create() {
    auto popup = std::make_shared<LayerPiggyBankOpen>();
    popup->init();
    return popup;
}

void LayerPiggyBankOpen::init() {
    // Held before anything can fail: the purchase is counted down in this same batch.
    payout_ = PendingReward::hold(this, GameItem::Coins, LayerPiggyBank::getPiggyCoins());
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    if (auto* amount = panel->getChildByName<engine::BitmapText>("amount")) {
        amount->setString(CsvTextTable::formatThousands(payout_.getAmount()));
    }
    engine::Node* collect = tagged(panel->getChildByName("btn_collect"), kCollectTag);
    bindButton(collect);
    setTextByIdLines(textChild(collect), kCollectRow, 1);
    runAfterDelay(
        this, [] { playSound("qx_hou_twelfth"); }, kCoinSoundDelay);
}

void LayerPiggyBankOpen::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kCollectTag) {
        return;
    }
    // The coins fly on whichever scene runs (the delivery may have opened this in the level
    // scene), to the coin counter bound there.
    engine::Node* scene = engine::Director::getInstance().getRunningScene();
    const engine::Vec2 from = isTallScreen() ? kFlyFromTall : kFlyFrom;
    payout_.flyTo(scene, from, ItemCoins::endPos, 1.0f);
    closePopup(kCloseStart, kCloseEnd);
}
