/*
 * Pays the wheel's pack and then shows the amounts, followed by a second popup once the first is
 * closed. Payment belongs to creation, not to the close button, so each call of
 * LayerWishWheelComplete::create() pays once more. The amounts are kept in paid_, from which the
 * labels are filled, so the screen shows just what was given. Closing schedules the second popup
 * on the parent node, as the first is on its way out by then.
 */
#include "events/minigames/wishwheel/LayerWishWheelComplete.h"

#include "engine/Widgets.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/minigames/wishwheel/WishWheelRules.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3489;
constexpr int kKeepSpiningEntry = 3490;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kCloseRow = 3;
constexpr int kMessageRow = 17;
constexpr const char* kSalesTable = "display_sales.csv";
constexpr int kKeepSpiningRow = 19;
constexpr int kKeepSpiningLines = 4;

} // namespace

std::shared_ptr<LayerWishWheelComplete> LayerWishWheelComplete::create() {
    auto popup = std::make_shared<LayerWishWheelComplete>();
    popup->init();
    return popup;
}

void LayerWishWheelComplete::init() {
    // Paid first, at the pot the delivery has not reset yet.
    const int pot = LayerWishWheel::getPot();
    for (int i = 0; i < static_cast<int>(paid_.size()); ++i) {
        const int amount = wishwheel::packAmount(i, pot);
        paid_[static_cast<std::size_t>(i)] = amount;
        // Good 0 is coins and has its own call; goods 1 to 4 take their item from rewardItems at
        // the same index.
        if (i == 0) {
            ItemCoins::addCoins(amount);
        } else {
            ItemManager::addItemCount(wishwheel::rewardItems[static_cast<std::size_t>(i)], amount);
        }
    }
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    // A layout that fails to load costs only the display, because the goods have been paid above.
    if (!panel) {
        return;
    }
    engine::Node* close = tagged(panel->getChildByName("btn_close"), kCloseTag);
    bindButton(close);
    setTextById(textChild(close), kCloseRow);
    auto* message = panel->getChildByName<engine::Text>("message");
    setTextById(message, kMessageRow);
    // Language index 0 shows the message as a picture, every other index as text, so exactly one
    // of the two is visible.
    if (message) {
        message->setVisible(getLanguageIndex() != 0);
    }
    if (engine::Node* picture = panel->getChildByName("message_pic")) {
        picture->setVisible(getLanguageIndex() == 0);
    }
    // The coins on a bitmap-font label, the boosters on text labels.
    const auto amountText = [this](int i) {
        return CsvTextTable::formatThousands(paid_[static_cast<std::size_t>(i)]);
    };
    if (auto* coins = panel->getChildByName<engine::BitmapText>("label0")) {
        coins->setString(amountText(0));
    }
    for (int i = 1; i < static_cast<int>(paid_.size()); ++i) {
        if (auto* label = panel->getChildByName<engine::Text>("label" + std::to_string(i))) {
            label->setString("X" + amountText(i));
        }
    }
}

void LayerWishWheelComplete::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // The order of the tests matters: closePopup() is reached only for a finished touch on a
    // button, and if it returns false no second popup is scheduled.
    if (type != engine::TouchEventType::Ended || !button || !closePopup(kCloseStart, kCloseEnd)) {
        return;
    }
    engine::Node* parent = getParent();
    if (!parent) {
        return;
    }
    // The next popup comes as this one goes; the wait runs on the parent, which stays.
    runAfterDelay(
        parent,
        [parent] {
            // Looked up when the delay ends, not when it starts, so a popup added in the meantime
            // is not doubled.
            if (!parent->getChildByName("LayerWishWheelKeepSpining")) {
                parent->addChild(LayerWishWheelKeepSpining::create(), 0,
                                 "LayerWishWheelKeepSpining");
            }
        },
        kRemoveDelay);
}

std::shared_ptr<LayerWishWheelKeepSpining> LayerWishWheelKeepSpining::create() {
    auto popup = std::make_shared<LayerWishWheelKeepSpining>();
    popup->init();
    return popup;
}

void LayerWishWheelKeepSpining::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kKeepSpiningEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    setTextLines(panel->getChildByName<engine::Text>("message"),
                 CsvTextTable::getString(kSalesTable, kKeepSpiningRow), kKeepSpiningLines);
}

void LayerWishWheelKeepSpining::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Only the close button is bound, so the tag needs no check.
    if (type == engine::TouchEventType::Ended && button) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
