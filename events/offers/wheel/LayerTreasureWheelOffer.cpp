/*
 * Builds the plain spin offer and reacts to its buttons. create() fills the popup at once, and
 * init() marks the close and buy buttons with tags that the touch handler later sorts by. Buying
 * only sends the wheel's buy message to the platform: no spin is credited here and the offer stays
 * open.
 */
#include "events/offers/wheel/LayerTreasureWheelOffer.h"

#include "events/offers/wheel/LayerTreasureWheel.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kLayoutEntry = 3602;
constexpr const char* kOfferSound = "qx_zoo_pity";
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr const char* kTextTable = "display_treasure_wheel.csv";
constexpr int kTitleRow = 12;
constexpr int kMessageRow = 13;
constexpr int kHintRow = 14;

} // namespace

std::shared_ptr<LayerTreasureWheelOffer> LayerTreasureWheelOffer::create() {
    auto popup = std::make_shared<LayerTreasureWheelOffer>();
    popup->init();
    return popup;
}

void LayerTreasureWheelOffer::init() {
    playSound(kOfferSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    // Without a panel the popup stays empty: the sound has played, but no button is bound.
    if (!panel) {
        return;
    }
    // Both close buttons carry the same tag, so one branch of the touch handler serves them.
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    bindButton(tagged(panel->getChildByName("btn_close2"), kCloseTag));
    bindButton(tagged(panel->getChildByName("btn_buy"), kBuyTag));
    engine::Node* title = panel->getChildByName("title");
    setTextFitted(textChild(title), CsvTextTable::getString(kTextTable, kTitleRow));
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    setTextLines(textChild(panel->getChildByName("message")),
                 CsvTextTable::getString(kTextTable, kMessageRow), 2);
    setTextFitted(textChild(panel->getChildByName("hint")),
                  CsvTextTable::getString(kTextTable, kHintRow));
}

void LayerTreasureWheelOffer::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Acts once per tap, on the touch's end; its earlier phases and a null button are ignored.
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    if (button->getTag() == kBuyTag) {
        playSound(kClickSound);
        sendPlatformMessage(LayerTreasureWheel::kBuyMessage);
    } else if (button->getTag() == kCloseTag) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
