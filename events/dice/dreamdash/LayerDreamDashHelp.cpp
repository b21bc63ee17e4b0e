/*
 * Builds the rules popup and plays it open and shut: create fills the panel from the layout, and
 * the close button, the only one bound here, starts the closing frames.
 */
#include "events/dice/dreamdash/LayerDreamDashHelp.h"

#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <array>
#include <string>

namespace {

constexpr int kLayoutEntry = 3564;
constexpr int kTitleRow = 328;
constexpr std::array<int, 3> kRuleRows{558, 559, 560};
constexpr int kRuleLines = 3;
constexpr int kOpenEnd = 108;
constexpr int kCloseStart = 120;
constexpr int kCloseEnd = 140;
// Darker than the event's other popups.
constexpr std::uint8_t kRulesDimOpacity = 250;

} // namespace

// init can stop early when the layout or its panel is not found; the caller still gets an object,
// never null, but with nothing further filled in.
std::shared_ptr<LayerDreamDashHelp> LayerDreamDashHelp::create() {
    auto help = std::make_shared<LayerDreamDashHelp>();
    help->init();
    return help;
}

void LayerDreamDashHelp::init() {
    playSound(LayerDreamDash::kPopupSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    if (engine::Node* dim = addDimLayer(root->getChildByName("bg"))) {
        dim->setOpacity(kRulesDimOpacity);
    }
    engine::Node* panel = root->getChildByName("panel");
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextById(title, kTitleRow);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    // Nodes are numbered from 1 and the array from 0, so rule_1 takes row 558 and rule_3 row 560;
    // a new rule needs both a row and a node.
    for (std::size_t i = 0; i < kRuleRows.size(); ++i) {
        setTextByIdLines(panel->getChildByName<engine::Text>("rule_" + std::to_string(i + 1)),
                         kRuleRows[i], kRuleLines);
    }
    playFrames(0, kOpenEnd);
}

void LayerDreamDashHelp::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kCloseTag) {
        return;
    }
    playSound(kClickSound);
    playSound(LayerDreamDash::kPopupSound);
    // Switched off so that a second tap cannot start the closing again.
    button->setEnabled(false);
    closePopup(kCloseStart, kCloseEnd, false);
}
