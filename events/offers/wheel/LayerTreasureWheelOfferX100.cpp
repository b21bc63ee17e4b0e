/*
 * Builds the spin offer for a wheel with several x100 sectors, in the same way as the plain offer
 * but with its own layout, a single close button and no message or hint text. Tags set in init()
 * decide what a finished touch does: buy sends the platform the same message as the plain offer,
 * close goes through hide().
 */
#include "events/offers/wheel/LayerTreasureWheelOfferX100.h"

#include "events/offers/wheel/LayerTreasureWheel.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kLayoutEntry = 3603;
constexpr const char* kOfferSound = "qx_zoo_pity";
constexpr int kOpenEnd = 20;
constexpr const char* kTextTable = "display_treasure_wheel.csv";
constexpr int kTitleRow = 5;

} // namespace

std::shared_ptr<LayerTreasureWheelOfferX100> LayerTreasureWheelOfferX100::create() {
    auto popup = std::make_shared<LayerTreasureWheelOfferX100>();
    popup->init();
    return popup;
}

void LayerTreasureWheelOfferX100::init() {
    playSound(kOfferSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    // A missing layout leaves the popup without buttons, so only a call to hide() can close it
    // from here.
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    bindButton(tagged(panel->getChildByName("btn_buy"), kBuyTag));
    engine::Node* title = panel->getChildByName("title");
    setTextLines(textChild(title), CsvTextTable::getString(kTextTable, kTitleRow), 3);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
}

// Public, so code outside the popup can close it in the same way as its close button.
void LayerTreasureWheelOfferX100::hide() {
    closePopup(kCloseStart, kCloseEnd);
}

void LayerTreasureWheelOfferX100::onButtonTouch(engine::Widget* button,
                                                engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    if (button->getTag() == kBuyTag) {
        sendPlatformMessage(LayerTreasureWheel::kBuyMessage);
    } else if (button->getTag() == kCloseTag) {
        hide();
    }
}
