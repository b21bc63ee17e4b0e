/*
 * Shows the popup for a replaced journey task and closes it again. onEnter plays the opening,
 * fills the title, the two texts and the button label from one CSV table, and binds two buttons.
 * Both lead to onButtonTouch, which reads no tag, so either one closes the popup.
 */
#include "events/dice/journey/LayerAsiaJourneyTaskExpired.h"

#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr const char* kTable = "display_asia_journey.csv";
constexpr int kLayoutEntry = 3722;
constexpr int kPanelEntry = 3728;
constexpr int kTitleEntry = 3726;
constexpr int kOkEntry = 3723;
constexpr int kCloseEntry = 3671;
constexpr int kText1Entry = 3724;
constexpr int kText2Entry = 3725;
constexpr int kTitleRow = 0;
constexpr int kOkRow = 63;
constexpr int kText1Row = 22;
constexpr int kText2Row = 23;
constexpr std::uint8_t kDim = 250;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 120;
constexpr int kCloseEnd = 140;

engine::Text* textAt(engine::Node* at, int entry) {
    return dynamic_cast<engine::Text*>(childByEntry(at, entry));
}

} // namespace

void LayerAsiaJourneyTaskExpired::onEnter() {
    PopupBase::onEnter();
    // The layout and its bindings are made once; a later onEnter only repeats the base class part.
    if (built_) {
        return;
    }
    built_ = true;
    playSound("qx_bol_satisfiability");
    openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd, kDim);
    engine::Node* panel = childByEntry(getRoot(), kPanelEntry);
    setTextFitted(textAt(panel, kTitleEntry), CsvTextTable::getString(kTable, kTitleRow));
    engine::Node* ok = tagged(childByEntry(panel, kOkEntry), 0);
    bindButton(ok);
    setTextFitted(textChild(ok), CsvTextTable::getString(kTable, kOkRow));
    setTextFitted(textAt(panel, kText1Entry), CsvTextTable::getString(kTable, kText1Row));
    setTextLines(textAt(panel, kText2Entry), CsvTextTable::getString(kTable, kText2Row), 2);
    bindButton(tagged(childByEntry(panel, kCloseEntry), 0));
}

void LayerAsiaJourneyTaskExpired::onButtonTouch(engine::Widget* button,
                                                engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // The sound is queued only when closePopup reports true, so a tap that closes nothing stays
    // silent. Its delay is 99 percent of kRemoveDelay, which puts it at the end of the closing.
    if (closePopup(kCloseStart, kCloseEnd)) {
        runAfterDelay(
            this, [] { playSound("qx_you_except"); }, kRemoveDelay * 0.99f);
    }
}
