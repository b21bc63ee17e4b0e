/*
 * Pays out a wheel spin and shows what was won. create runs init, which stores the prize and uses
 * up the spin before any layout is opened; the button then closes the popup, and onCleanup sends
 * the notice that lets the wheel continue.
 */
#include "events/offers/wheel/LayerSaleTreasureWheelComplete.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3601;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kClaimTextId = 3;
constexpr const char* kTextTable = "display_treasure_wheel.csv";
constexpr int kTitleRow = 6;
constexpr int kMessageRow = 7;

} // namespace

std::shared_ptr<LayerSaleTreasureWheelComplete> LayerSaleTreasureWheelComplete::create() {
    auto popup = std::make_shared<LayerSaleTreasureWheelComplete>();
    popup->init();
    return popup;
}

void LayerSaleTreasureWheelComplete::init() {
    // Both amounts come from the sectors the wheel drew. The wheel marks a new x100 sector only
    // after the claim, so the spin that first lands there still pays the sector's ordinary count.
    const int boosters = LayerTreasureWheel::getBoosterPrize();
    const int coins = LayerTreasureWheel::getCoinsPrize();
    // The prize and the spin it uses are one write: a relaunch neither repeats nor loses it.
    engine::KeyValueStore::instance().batch([&] {
        ItemManager::addItemCount(GameItem::Rocket, boosters);
        ItemCoins::addCoins(coins);
        LayerTreasureWheel::setBought(false);
    });
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    // The payment is already stored here, so a missing panel costs only the display. Building this
    // popup twice would pay twice.
    if (!panel) {
        return;
    }
    if (auto* text = panel->getChildByName<engine::BitmapText>("coins")) {
        text->setString(CsvTextTable::formatThousands(coins));
    }
    if (auto* text = panel->getChildByName<engine::BitmapText>("boosters")) {
        text->setString("x" + std::to_string(boosters));
    }
    engine::Node* claim = tagged(panel->getChildByName("btn_claim"), kClaimTag);
    bindButton(claim);
    setTextById(textChild(claim), kClaimTextId);
    setTextFitted(textChild(panel->getChildByName("title")),
                  CsvTextTable::getString(kTextTable, kTitleRow));
    setTextLines(textChild(panel->getChildByName("message")),
                 CsvTextTable::getString(kTextTable, kMessageRow), 2);
}

void LayerSaleTreasureWheelComplete::onButtonTouch(engine::Widget* button,
                                                   engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kClaimTag) {
        return;
    }
    // Only a true result from closePopup makes onCleanup post the notice.
    claimed_ = closePopup(kCloseStart, kCloseEnd);
}

void LayerSaleTreasureWheelComplete::onCleanup() {
    PopupBase::onCleanup();
    // Posted once the popup is gone, so the wheel's handler meets it removed.
    if (claimed_) {
        // Cleared before posting, so a further cleanup cannot send the same claim again.
        claimed_ = false;
        engine::NotificationCenter::getInstance().post("treasure_wheel_claimed");
    }
}
