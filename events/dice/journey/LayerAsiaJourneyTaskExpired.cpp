#include "events/dice/journey/LayerAsiaJourneyTaskExpired.h"

#include "events/dice/journey/JourneyNodes.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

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

} // namespace

void LayerAsiaJourneyTaskExpired::onEnter() {
    PopupBase::onEnter();
    if (built_) {
        return;
    }
    built_ = true;
    playSound("qx_bol_satisfiability");
    openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd, kDim);
    engine::Node* panel = childByEntry(getRoot(), kPanelEntry);
    setJourneyRow(journeyText(panel, kTitleEntry), kTitleRow);
    engine::Node* ok = tagged(childByEntry(panel, kOkEntry), 0);
    bindButton(ok);
    setJourneyRow(textChild(ok), kOkRow);
    setJourneyRow(journeyText(panel, kText1Entry), kText1Row);
    setJourneyRow(journeyText(panel, kText2Entry), kText2Row, 2);
    bindButton(tagged(childByEntry(panel, kCloseEntry), 0));
}

void LayerAsiaJourneyTaskExpired::onButtonTouch(engine::Widget* button,
                                                engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    if (closePopup(kCloseStart, kCloseEnd)) {
        runAfterDelay(
            this, [] { playSound("qx_you_except"); }, kRemoveDelay * 0.99f);
    }
}
