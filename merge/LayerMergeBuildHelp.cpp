/*
 * Fills a popup with a title and three texts from the string table and binds a single close button
 * under tag 0. create() runs init() and passes the popup on only if that succeeds. A release on
 * the button starts the closing frames, and the tap sound depends on whether closePopup() accepts
 * the call.
 */
#include "merge/LayerMergeBuildHelp.h"

#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <array>

namespace {

constexpr int kLayoutEntry = 3102;
constexpr int kPanelEntry = 1;
constexpr int kCloseEntry = 213;
constexpr int kTitleRow = 409;
constexpr int kTextLines = 3;
constexpr int kOpenEnd = 108;
constexpr int kCloseStart = 154;
constexpr int kCloseEnd = 175;

struct HelpText {
    int entry;
    int row;
};
// The last two texts show the same row.
constexpr std::array<HelpText, 3> kTexts{{{296, 430}, {297, 431}, {298, 431}}};

} // namespace

std::shared_ptr<LayerMergeBuildHelp> LayerMergeBuildHelp::create() {
    auto help = std::make_shared<LayerMergeBuildHelp>();
    return help->init() ? help : nullptr;
}

bool LayerMergeBuildHelp::init() {
    // Without the layout, init() stops before any node is looked up, and create() turns the false
    // into null.
    engine::Node* root = openMergeLayout(kLayoutEntry, kTapSound, kOpenEnd);
    if (!root) {
        return false;
    }
    engine::Node* panel = childByEntry(root, kPanelEntry);
    setTitle(panel, kTitleRow);
    for (const HelpText& text : kTexts) {
        setTextByIdLines(dynamic_cast<engine::Text*>(childByEntry(panel, text.entry)), text.row,
                         kTextLines);
    }
    bindButton(tagged(childByEntry(panel, kCloseEntry), 0));
    return true;
}

void LayerMergeBuildHelp::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != 0) {
        return;
    }
    // The result gates the sound, so a tap that closePopup() refuses stays silent.
    if (closePopup(kCloseStart, kCloseEnd, false)) {
        playSound(kTapSound);
    }
}
