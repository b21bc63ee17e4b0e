/*
 * Shows the restart message and, as it closes, scrolls the journey board back to 0 percent and
 * redraws it. onEnter builds the panel on the first entry only. The confirm and close buttons
 * share tag 0 and one handler, which closes the popup, looks the board up by name among the
 * parent's children and schedules the redraw there. Nothing about the run is stored here.
 */
#include "events/dice/journey/LayerAsiaJourneyRestart.h"

#include "engine/Widgets.h"
#include "events/dice/journey/JourneyNodes.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/NodeHelpers.h"

namespace {

constexpr int kLayoutEntry = 3613;
constexpr int kTitleEntry = 3742;
constexpr int kBodyEntry = 3637;
constexpr int kConfirmEntry = 3741;
constexpr int kCloseEntry = 3671;
constexpr int kJourneyEntry = 360;
constexpr int kTitleRow = 0;
constexpr int kBodyRow = 16;
constexpr int kConfirmRow = 63;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;

} // namespace

void LayerAsiaJourneyRestart::onEnter() {
    PopupBase::onEnter();
    if (built_) {
        return;
    }
    built_ = true;
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    setJourneyRow(journeyText(panel, kTitleEntry), kTitleRow);
    setJourneyRow(journeyText(panel, kBodyEntry), kBodyRow, 2);
    engine::Node* confirm = tagged(childByEntry(panel, kConfirmEntry), 0);
    bindButton(confirm);
    setJourneyRow(textChild(confirm), kConfirmRow);
    bindButton(tagged(childByEntry(panel, kCloseEntry), 0));
}

void LayerAsiaJourneyRestart::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // The parent is taken before closePopup. A close that returns false stops here, so that tap
    // schedules no redraw.
    engine::Node* parent = getParent();
    if (!closePopup(kCloseStart, kCloseEnd) || !parent) {
        return;
    }
    auto* board =
        dynamic_cast<LayerAsiaJourney*>(parent->getChildByName(getEncString(kJourneyEntry)));
    if (!board) {
        return;
    }
    // On the board, as the popup goes at the same moment.
    runAfterDelay(
        board,
        [board] {
            // The scroll goes first, so refreshView runs with the view already back at its start.
            if (engine::ScrollView* scroll = board->getScrollView()) {
                scroll->jumpToPercentVertical(0.0f);
            }
            board->refreshView();
        },
        kRemoveDelay);
}
