/*
 * Shows the wheel's three rules and a title over a dimmed background. create runs init, which
 * fills the texts from the wheel's table, and a finished touch on a bound button closes the popup.
 */
#include "events/offers/wheel/LayerSaleTreasureWheelHelp.h"

#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <array>
#include <string>

namespace {

constexpr int kLayoutEntry = 3604;
constexpr const char* kHelpSound = "qx_bol_satisfiability";
constexpr int kOpenEnd = 108;
constexpr int kCloseStart = 120;
constexpr int kCloseEnd = 140;
// Close to the type's maximum of 255, so almost nothing behind the rules shows through.
constexpr std::uint8_t kHelpDimOpacity = 250;
constexpr const char* kTextTable = "display_treasure_wheel.csv";
// Position in this array is the number in the node's name: "rule0" takes row 9 and "rule2" row 11.
constexpr std::array<int, 3> kRuleRows{9, 10, 11};
constexpr int kTitleRow = 16;

} // namespace

std::shared_ptr<LayerSaleTreasureWheelHelp> LayerSaleTreasureWheelHelp::create() {
    auto popup = std::make_shared<LayerSaleTreasureWheelHelp>();
    popup->init();
    return popup;
}

void LayerSaleTreasureWheelHelp::init() {
    playSound(kHelpSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd, kHelpDimOpacity);
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    // A further rule needs both a row in kRuleRows and a node with the next number.
    for (std::size_t i = 0; i < kRuleRows.size(); ++i) {
        setTextLines(textChild(panel->getChildByName("rule" + std::to_string(i))),
                     CsvTextTable::getString(kTextTable, kRuleRows[i]), 3);
    }
    // Kept in a variable because the language choice below needs the text node as well as the
    // picture.
    engine::Node* title = panel->getChildByName("title");
    setTextFitted(textChild(title), CsvTextTable::getString(kTextTable, kTitleRow));
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
}

void LayerSaleTreasureWheelHelp::onButtonTouch(engine::Widget* button,
                                               engine::TouchEventType type) {
    // Any of its buttons closes the rules.
    if (type == engine::TouchEventType::Ended && button) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
