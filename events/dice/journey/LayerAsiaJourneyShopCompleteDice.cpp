/*
 * Shows dice that are already credited and closes on either of its buttons. onEnter builds the
 * panel on the first entry only; it reads the remaining super-dice time to choose the die's
 * picture and writes nothing to the journey. OK and close both carry tag 0, as the handler does
 * not tell them apart.
 */
#include "events/dice/journey/LayerAsiaJourneyShopCompleteDice.h"

#include "engine/Widgets.h"
#include "events/dice/journey/JourneyNodes.h"
#include "events/dice/journey/LayerAsiaJourney.h"

namespace {

constexpr int kLayoutEntry = 3617;
constexpr int kTitleEntry = 3742;
constexpr int kBodyEntry = 3739;
constexpr int kDieEntry = 3740;
constexpr int kOkEntry = 3723;
constexpr int kCloseEntry = 3671;
constexpr int kTitleRow = 62;
constexpr int kBodyRow = 32;
constexpr int kOkMainRow = 48;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr const char* kSuperDieFrame = "lead/palette/alias/flow_image.png";

} // namespace

void LayerAsiaJourneyShopCompleteDice::onEnter() {
    PopupBase::onEnter();
    if (built_) {
        return;
    }
    built_ = true;
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    setJourneyRow(journeyText(panel, kTitleEntry), kTitleRow);
    engine::Node* ok = tagged(childByEntry(panel, kOkEntry), 0);
    bindButton(ok);
    setTextById(textChild(ok), kOkMainRow);
    bindButton(tagged(childByEntry(panel, kCloseEntry), 0));
    auto* die = dynamic_cast<engine::Sprite*>(childByEntry(panel, kDieEntry));
    // The picture follows the remaining boost time, not the pack bought: super dice still running
    // when an extra-coins pack arrives also show the super die. At 0 seconds the layout's own
    // picture stays.
    if (die && LayerAsiaJourney::getSuperDiceSecondsLeft() > 0) {
        die->setSpriteFrame(kSuperDieFrame);
    }
    setJourneyRow(journeyText(panel, kBodyEntry), kBodyRow);
}

void LayerAsiaJourneyShopCompleteDice::onButtonTouch(engine::Widget* button,
                                                     engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended && button) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
