/*
 * Fills a help popup from string-table entries and a Spec on its first entry, and closes it when a
 * touch on the close button ends. onEnter opens the dimmed panel, sets the title and pairs each
 * text with its values in spec_.rows and spec_.lines, so a subclass changes the texts by passing
 * another Spec. That Spec is held by reference and has to outlive the popup, as the static kSpec
 * does.
 */
#include "events/dice/journey/LayerAsiaJourneyHelp.h"

#include "engine/Widgets.h"
#include "events/dice/journey/JourneyNodes.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3610;
constexpr int kTitleEntry = 3742;
constexpr int kTitlePictureEntry = 3631;
constexpr int kTextPrefixEntry = 3632;
constexpr int kCloseEntry = 3671;
constexpr int kTitleRow = 1;
constexpr std::uint8_t kDim = 250;
constexpr int kOpenEnd = 108;
constexpr int kCloseStart = 120;
constexpr int kCloseEnd = 140;

} // namespace

const LayerAsiaJourneyHelp::Spec LayerAsiaJourneyHelp::kSpec{{2, 3, 4}, {4, 3, 3}};

void LayerAsiaJourneyHelp::onEnter() {
    PopupBase::onEnter();
    if (built_) {
        return;
    }
    built_ = true;
    playSound("qx_bol_satisfiability");
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd, kDim);
    engine::Text* title = journeyText(panel, kTitleEntry);
    setJourneyRow(title, kTitleRow);
    showTitleForLanguage(childByEntry(panel, kTitlePictureEntry), title);
    const std::string prefix = getEncString(kTextPrefixEntry);
    for (std::size_t i = 0; i < spec_.rows.size(); ++i) {
        // The children are numbered from 1, the Spec arrays from 0: with kSpec, i = 0 gives the
        // child ending in 1 row 2 and line value 4.
        auto* text =
            panel ? panel->getChildByName<engine::Text>(prefix + std::to_string(i + 1)) : nullptr;
        setJourneyRow(text, spec_.rows[i], spec_.lines[i]);
    }
    bindButton(tagged(childByEntry(panel, kCloseEntry), 0));
}

void LayerAsiaJourneyHelp::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended && button) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
