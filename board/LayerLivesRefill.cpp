/*
 * Builds a popup from a layout, looks up its text nodes once and rewrites them every second
 * through a scheduled tick. The number of refill items owned steers both the view and the payment:
 * it decides which of the two price displays is visible and what pay() takes. A touch ending on
 * the refill button pays and fills the lives inside one store batch, then closes the popup and
 * opens a message popup on the same parent. A payment that fails leaves this popup open and posts
 * a request for the coin store.
 */
#include "board/LayerLivesRefill.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerLives.h"

#include <string>

namespace {

// String-table entries of the layout and its nodes.
constexpr int kLayoutEntry = 1902;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kControlsEntry = 437;
constexpr int kPriceGroupEntry = 569;
constexpr int kPriceTextEntry = 69;
constexpr int kItemGroupEntry = 1908;
constexpr int kItemCountEntry = 1909;
constexpr int kCountdownEntry = 68;
constexpr int kInfoEntry = 1642;
// Same entry as kPriceTextEntry: the two texts share a node name and are told apart by their
// parent, the price group there and the controls node here.
constexpr int kLivesTextEntry = 69;
constexpr int kTitleEntry = 300;
constexpr int kCloseEntry = 213;
constexpr int kRefillEntry = 1916;

// Main-table rows.
constexpr int kInfoRow = 1;
constexpr int kTitleRow = 5;
constexpr int kRefillRow = 6;
constexpr int kItemCountRow = 15;

// Both buttons reach the same handler, which tests for kCloseTag alone; a button with another tag
// would act as the refill button.
constexpr int kCloseTag = 0;
constexpr int kRefillTag = 1;

} // namespace

std::shared_ptr<LayerLivesRefill> LayerLivesRefill::create() {
    auto popup = std::make_shared<LayerLivesRefill>();
    if (!popup->init()) {
        return nullptr;
    }
    return popup;
}

LayerLivesRefill* LayerLivesRefill::open(engine::Node* parent) {
    // With a null parent create() is not called, so no opening sound plays for a popup that has
    // nowhere to go.
    auto popup = parent ? create() : nullptr;
    if (!popup) {
        return nullptr;
    }
    parent->addChild(popup, 0, kNodeName);
    return popup.get();
}

bool LayerLivesRefill::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(root, kDimHostEntry));
    playFrames(0, kOpenEnd);

    engine::Node* controls = childByEntry(childByEntry(root, kPanelEntry), kControlsEntry);
    priceGroup_ = childByEntry(controls, kPriceGroupEntry);
    // The cast gives null for a node of another type, which is why refreshView() tests the texts
    // before it writes to them.
    priceText_ = dynamic_cast<engine::Text*>(childByEntry(priceGroup_, kPriceTextEntry));
    itemGroup_ = childByEntry(controls, kItemGroupEntry);
    itemCountText_ = dynamic_cast<engine::Text*>(childByEntry(itemGroup_, kItemCountEntry));
    countdownText_ = dynamic_cast<engine::Text*>(childByEntry(controls, kCountdownEntry));
    infoText_ = dynamic_cast<engine::Text*>(childByEntry(controls, kInfoEntry));
    livesText_ = dynamic_cast<engine::Text*>(childByEntry(controls, kLivesTextEntry));
    setTextById(textChild(childByEntry(controls, kTitleEntry)), kTitleRow);

    engine::Node* refill = tagged(childByEntry(controls, kRefillEntry), kRefillTag);
    bindButton(tagged(childByEntry(controls, kCloseEntry), kCloseTag));
    bindButton(refill);
    setTextById(textChild(refill), kRefillRow);

    // Fills the texts at once, so the layout's own contents do not stay until a tick.
    refreshView();
    schedule([this](float) { refreshView(); }, 1.0f, "on_tick");
    return true;
}

void LayerLivesRefill::refreshView() {
    setTextById(infoText_, kInfoRow);
    // Called before getLives() is read below, so a change it makes to the lives shows in the same
    // pass.
    const int left = LayerLives::updateRegeneration();
    // A negative result leaves the old countdown text standing; 0 is still written as a time.
    if (left >= 0 && countdownText_) {
        countdownText_->setString(formatHms(left));
    }
    if (livesText_) {
        livesText_->setString(std::to_string(LayerLives::getLives()));
    }
    const int owned = ItemManager::getItemCount(GameItem::LivesRefill);
    setTextFitted(itemCountText_, std::to_string(owned) + " " + getStringById(kItemCountRow));
    if (priceText_) {
        priceText_->setString(std::to_string(kPriceCoins));
    }
    // The two tests are exact opposites: with 0 items the coin price shows, with 1 or more the
    // item count.
    if (itemGroup_) {
        itemGroup_->setVisible(owned > 0);
    }
    if (priceGroup_) {
        priceGroup_->setVisible(owned < 1);
    }
}

bool LayerLivesRefill::pay() {
    if (ItemManager::getItemCount(GameItem::LivesRefill) > 0) {
        ItemManager::addItemCount(GameItem::LivesRefill, -1);
        return true;
    }
    // A balance of exactly 5000 is enough; with 4999 nothing is taken.
    if (ItemCoins::getCoins() < kPriceCoins) {
        engine::NotificationCenter::getInstance().post("show_coins_store");
        return false;
    }
    ItemCoins::addCoins(-kPriceCoins);
    return true;
}

void LayerLivesRefill::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    if (button->getTag() == kCloseTag) {
        closePopup(kCloseStart, kCloseEnd);
        return;
    }
    // Written inside the lambda by reference and read after batch(), so this relies on batch()
    // running the lambda before it returns.
    bool paid = false;
    // The payment and the lives it buys are stored together.
    engine::KeyValueStore::instance().batch([&] {
        paid = pay();
        if (paid) {
            // Sets the number instead of adding to it, so 0 and 4 lives end at the same maximum.
            LayerLives::setLives(LayerLives::kMaxLives);
        }
    });
    if (!paid) {
        return;
    }
    closePopup(kCloseStart, kCloseEnd);
    LayerMessagePopup::open(getParent(), LayerMessagePopup::kLivesRefillLayout,
                            LayerMessagePopup::kLivesRefillTexts, LayerMessagePopup::kLivesRefillZ);
}
