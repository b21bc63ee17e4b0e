/*
 * Shows the rules of the treasure express as a title and three texts from the display table, each
 * fitted to at most three lines. init fills the layout once, and a touch on the bound close button
 * plays the closing frames.
 */
#include "events/offers/express/LayerSaleTreasureExpressHelp.h"

#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <cstdint>
#include <string>

namespace {

constexpr int kLayoutEntry = 3531;
constexpr const char* kTable = "display_treasure_express.csv";
constexpr int kOpenEnd = 108;
constexpr int kCloseStart = 120;
constexpr int kCloseEnd = 140;
constexpr std::uint8_t kHelpDimOpacity = 250;
constexpr int kTitleRow = 5;
constexpr int kRuleRows[] = {6, 7, 8};
constexpr int kRuleLines = 3;

} // namespace

std::shared_ptr<LayerSaleTreasureExpressHelp> LayerSaleTreasureExpressHelp::create() {
    auto popup = std::make_shared<LayerSaleTreasureExpressHelp>();
    popup->init();
    return popup;
}

void LayerSaleTreasureExpressHelp::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    // The layout is opened without the dimmed-panel helper used by the other express popups, so
    // the dim layer is added here and given its own opacity.
    if (engine::Node* dim = addDimLayer(root->getChildByName("bg"))) {
        dim->setOpacity(kHelpDimOpacity);
    }
    // The opening frames play even if the panel is missing; only the texts and the close button
    // depend on it.
    playFrames(0, kOpenEnd);
    engine::Node* panel = root->getChildByName("panel");
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), 0));
    // The layout counts its rule texts from 1: rows 6, 7 and 8 go to rule_1, rule_2 and rule_3.
    int index = 1;
    for (int row : kRuleRows) {
        const std::string name = "rule_" + std::to_string(index++);
        setTextLines(panel->getChildByName<engine::Text>(name),
                     CsvTextTable::getString(kTable, row), kRuleLines);
    }
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextLines(title, CsvTextTable::getString(kTable, kTitleRow), 1);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
}

void LayerSaleTreasureExpressHelp::onButtonTouch(engine::Widget* button,
                                                 engine::TouchEventType type) {
    // The tag is not checked, since the close button is the only one bound.
    if (type == engine::TouchEventType::Ended && button) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
