/*
 * Opens a dimmed rules popup, fills three rule texts and a title, and closes again on its button.
 * create() runs init() once, and the tag init() puts on the button is what onButtonTouch() later
 * looks for.
 */
#include "events/dice/monopoly/LayerMonopolyHelp.h"

#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <array>
#include <string>

namespace {

constexpr int kLayoutEntry = 3432;
constexpr const char* kHelpSound = "qx_bol_satisfiability";
constexpr int kOpenEnd = 125;
constexpr int kCloseStart = 155;
constexpr int kCloseEnd = 175;
constexpr std::array<int, 3> kRuleRows{314, 315, 316};
constexpr int kRuleLines = 3;
constexpr const char* kTitleTable = "display_flower_sale.csv";
constexpr int kTitleRow = 14;

} // namespace

std::shared_ptr<LayerMonopolyHelp> LayerMonopolyHelp::create() {
    auto popup = std::make_shared<LayerMonopolyHelp>();
    popup->init();
    return popup;
}

void LayerMonopolyHelp::init() {
    playSound(kHelpSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd, kHelpDimOpacity);
    // Without a panel nothing is bound and closeButton_ stays null.
    if (!panel) {
        return;
    }
    closeButton_ = tagged(panel->getChildByName("btn_close"), kCloseTag);
    bindButton(closeButton_);
    // Node names count from 1 and rows from index 0, so rule1 gets row 314 and rule3 gets row 316.
    for (std::size_t i = 0; i < kRuleRows.size(); ++i) {
        setTextByIdLines(textChild(panel->getChildByName("rule" + std::to_string(i + 1))),
                         kRuleRows[i], kRuleLines);
    }
    engine::Node* title = panel->getChildByName("title");
    setTextFitted(textChild(title), CsvTextTable::getString(kTitleTable, kTitleRow));
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
}

void LayerMonopolyHelp::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Only the release closes. The null test must stand before getTag().
    if (type == engine::TouchEventType::Ended && button && button->getTag() == kCloseTag) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
