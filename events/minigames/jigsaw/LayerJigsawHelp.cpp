/*
 * Fills a popup with a title and three rule texts, and brings the 3D die back through LayerJigsaw
 * when it closes. Unlike the other jigsaw popups here, it closes over its own frame range instead
 * of the shared one.
 */
#include "events/minigames/jigsaw/LayerJigsawHelp.h"

#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {
constexpr int kLayoutEntry = 3343;
constexpr int kRulePrefixEntry = 3344;
constexpr int kCloseEntry = 3383;
constexpr int kOpenEnd = 108;
constexpr int kHelpCloseStart = 120;
constexpr int kHelpCloseEnd = 140;
constexpr std::uint8_t kDim = 250;
constexpr int kTitleRow = 14;

struct Rule {
    int row;
    int lines;
};
// Text row and line count for each rule, in display order; init() loops over exactly three
// entries.
constexpr Rule kRules[] = {{15, 3}, {16, 3}, {17, 1}};
} // namespace

std::shared_ptr<LayerJigsawHelp> LayerJigsawHelp::create() {
    auto popup = std::make_shared<LayerJigsawHelp>();
    popup->init();
    return popup;
}

bool LayerJigsawHelp::init() {
    playSound("qx_bol_satisfiability");
    engine::Node* panel = openJigsawLayout(kLayoutEntry, kOpenEnd, kDim);
    if (!panel) {
        return true;
    }
    showTitle(panel, kTitleRow);
    for (int i = 0; i < 3; ++i) {
        // Node names count from 1 while kRules counts from 0, so the first node's suffix "1" takes
        // row 15 on 3 lines.
        auto* text = dynamic_cast<engine::Text*>(
            panel->getChildByName(getEncString(kRulePrefixEntry) + std::to_string(i + 1)));
        setTextLines(text, jigsawText(kRules[i].row), kRules[i].lines);
    }
    bindButton(tagged(childByEntry(panel, kCloseEntry), kCloseTag));
    return true;
}

void LayerJigsawHelp::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // No tag check is needed, since the close button is the only one bound here.
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    closeWithStep(kHelpCloseStart, kHelpCloseEnd, [] { LayerJigsaw::postShow3dDice(); });
}
