/*
 * Shows a title and three help texts, then hands over to the board when closed. A release on the
 * close button first schedules a delayed callback and then starts the closing frames; the callback
 * asks the board to show its merge guide.
 */
#include "merge/LayerMergeHelp.h"

#include "merge/LayerMergeBoard.h"

#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <array>

namespace {

constexpr int kLayoutEntry = 3008;
constexpr int kBackdropEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kTitleTextEntry = 271;
constexpr int kTitlePictureEntry = 300;
constexpr int kTitleRow = 409;
constexpr int kCloseEntry = 213;
constexpr const char* kSound = "qx_cla_harvard";

struct HelpLine {
    int entry;
    int row;
    int lines;
};
// The third number is the line count passed along with the text: three for the first two texts,
// four for the last.
constexpr std::array<HelpLine, 3> kHelpLines{{{296, 410, 3}, {297, 411, 3}, {298, 412, 4}}};

} // namespace

std::shared_ptr<LayerMergeHelp> LayerMergeHelp::create() {
    auto help = std::make_shared<LayerMergeHelp>();
    return help->init() ? help : nullptr;
}

bool LayerMergeHelp::init() {
    playSound(kSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    playFrames(0, 108);
    addDimLayer(childByEntry(root, kBackdropEntry));
    engine::Node* panel = childByEntry(root, kPanelEntry);
    auto* title = dynamic_cast<engine::Text*>(childByEntry(panel, kTitleTextEntry));
    // The text is filled in for every language and only hidden for the first, so with both nodes
    // present exactly one of the two titles is visible.
    setTextById(title, kTitleRow);
    // The first language has the title drawn as a picture.
    const bool pictureTitle = getLanguageIndex() == 0;
    if (engine::Node* picture = childByEntry(panel, kTitlePictureEntry)) {
        picture->setVisible(pictureTitle);
    }
    if (title) {
        title->setVisible(!pictureTitle);
    }
    for (const HelpLine& line : kHelpLines) {
        setTextByIdLines(dynamic_cast<engine::Text*>(childByEntry(panel, line.entry)), line.row,
                         line.lines);
    }
    bindButton(tagged(childByEntry(panel, kCloseEntry), 0));
    return true;
}

void LayerMergeHelp::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != 0) {
        return;
    }
    // The board's guide step waits for the help to be gone.
    runAfterDelay(
        this,
        [] {
            // The board is held weakly and may be gone by the time the delay ends. lock() then
            // gives null and the guide step is skipped, while the sound still plays.
            if (auto board = LayerMergeBoard::instance.lock()) {
                board->showMergeGuide();
            }
            playSound(kSound);
        },
        kRemoveDelay);
    closePopup(154, 175, false);
}
