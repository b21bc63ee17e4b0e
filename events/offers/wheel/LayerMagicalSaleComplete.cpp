/*
 * Shows the purchase-complete message with a single bound button: create builds the popup and runs
 * init, and a finished touch on the button closes it.
 */
#include "events/offers/wheel/LayerMagicalSaleComplete.h"

#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kLayoutEntry = 3606;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr const char* kTextTable = "display_sales.csv";
constexpr int kButtonRow = 3;
constexpr int kMessageRow = 4;

} // namespace

std::shared_ptr<LayerMagicalSaleComplete> LayerMagicalSaleComplete::create() {
    auto popup = std::make_shared<LayerMagicalSaleComplete>();
    // The popup is returned even when init stops early for want of a panel.
    popup->init();
    return popup;
}

void LayerMagicalSaleComplete::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    // The tagged button is kept because its caption is a child of it and is set below.
    engine::Node* ok = tagged(panel->getChildByName("btn_ok"), kOkTag);
    bindButton(ok);
    setTextFitted(textChild(ok), CsvTextTable::getString(kTextTable, kButtonRow));
    setTextFitted(textChild(panel->getChildByName("message")),
                  CsvTextTable::getString(kTextTable, kMessageRow));
}

void LayerMagicalSaleComplete::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // The tag is not compared, since OK is the only button bound here.
    if (type == engine::TouchEventType::Ended && button) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
