/*
 * Shows three dice packs and turns a tap on one into a purchase message for the platform. onEnter
 * builds the panel once and tags each pack's buy button with the pack's number; onButtonTouch
 * turns that tag back into a message. No goods are credited here. spec_ is a reference, so the
 * Spec of the derived shop has to outlive the popup.
 */
#include "events/dice/journey/LayerAsiaJourneyShop.h"

#include "events/dice/journey/JourneyNodes.h"
#include "foundation/JavaBridge.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3615;
constexpr int kTitleEntry = 3742;
constexpr int kTitlePictureEntry = 3631;
constexpr int kDescEntry = 3737;
constexpr int kTextEntry = 3738;
constexpr int kPackPrefixEntry = 3736;
constexpr int kBuyEntry = 3743;
constexpr int kCloseEntry = 3671;
constexpr int kTitleRow = 0;
constexpr int kTextRow = 6;
constexpr int kBuyRow = 45;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;

} // namespace

void LayerAsiaJourneyShop::onEnter() {
    PopupBase::onEnter();
    if (built_) {
        return;
    }
    built_ = true;
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    engine::Text* title = journeyText(panel, kTitleEntry);
    setJourneyRow(title, kTitleRow);
    showTitleForLanguage(childByEntry(panel, kTitlePictureEntry), title);
    setJourneyRow(journeyText(panel, kDescEntry), spec_.descRow, 2);
    setJourneyRow(journeyText(panel, kTextEntry), kTextRow);
    // One number picks the pack's child name and becomes its button's tag. It starts at 1 because
    // tag 0 belongs to the close button.
    for (int tag = 1; tag <= kPackCount; ++tag) {
        engine::Node* pack =
            panel ? panel->getChildByName(getEncString(kPackPrefixEntry) + std::to_string(tag))
                  : nullptr;
        engine::Node* buy = tagged(childByEntry(pack, kBuyEntry), tag);
        bindButton(buy);
        setJourneyRow(textChild(buy), kBuyRow);
    }
    bindButton(tagged(childByEntry(panel, kCloseEntry), kCloseTag));
}

void LayerAsiaJourneyShop::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag >= 1 && tag <= kPackCount) {
        playSound(kClickSound);
        // With a firstMessage of 93, tag 2 sends 94. The return after it keeps the shop open.
        sendPlatformMessage(spec_.firstMessage + tag - 1);
        return;
    }
    closePopup(kCloseStart, kCloseEnd);
}
