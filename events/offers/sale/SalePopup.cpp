/*
 * Builds and drives all five sale popups from their rows in kSaleKinds, so a new layout, text row
 * or frame range is a data change. The constructor only records the kind; the first onEnter()
 * loads the layout, fills the texts and tags the buttons. onButtonTouch() then tells buying from
 * closing by those tags and takes the message or closing frames from the same row.
 */
#include "events/offers/sale/LayerSaleOffers.h"

#include "engine/Timeline.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"

#include <utility>

namespace {

constexpr const char* kBackgroundName = "bg";
constexpr const char* kPanelName = "panel";
constexpr const char* kCloseName = "btn_close";
constexpr const char* kBuyName = "btn_buy";
// The offer 13 popup keeps its buy button outside the panel.
constexpr const char* kBuyGroupName = "buy_group";
constexpr const char* kTitleName = "title";
constexpr const char* kTitlePictureName = "title_pic";
constexpr const char* kDescriptionName = "desc";
constexpr const char* kBadgeName = "badge";

engine::Text* textNamed(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName<engine::Text>(name) : nullptr;
}

} // namespace

SalePopup::SalePopup(ESalesType kind) : kind_(kind) {
    // Requested at construction, so it holds even when setUp() returns early or the popup is
    // removed without its close button.
    resumeQueueWhenRemoved();
}

void SalePopup::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        // Set before setUp(), so entering the stage again neither rebuilds the popup nor replays
        // its opening, even if the layout failed to load.
        built_ = true;
        setUp();
    }
}

void SalePopup::setUp() {
    // Indexes the table unchecked, so kind_ must be 0 to 4; the five subclasses each pass a fixed
    // enumerator.
    const SaleKind& kind = kSaleKinds[static_cast<std::size_t>(kind_)];
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kind.layoutEntry));
    if (!root) {
        return;
    }
    playFrames(kind.openStart, kind.openEnd);
    if (kind.loopStart >= 0) {
        // Once the opening has played, its tail loops for as long as the popup is open.
        runAfterDelay(
            this,
            [this, kind] {
                // A player may close the popup before this timer fires; without the closing test
                // the loop would cut into the closing frames. Offer 13 opens over frames 0 to 355,
                // so the timer waits 355 frames and then repeats 115 to 355.
                if (getTimeline() && !isClosing()) {
                    getTimeline()->gotoFrameAndPlay(kind.loopStart, kind.loopEnd, true);
                }
            },
            static_cast<float>(kind.openEnd - kind.openStart) / engine::Timeline::kFramesPerSecond);
    }
    addDimLayer(root->getChildByName(kBackgroundName));
    engine::Node* panel = root->getChildByName(kPanelName);
    if (!panel) {
        return;
    }
    engine::Node* buy = panel->getChildByName(kBuyName);
    // The group is searched only when the panel has no buy button of its own.
    if (engine::Node* group = root->getChildByName(kBuyGroupName); !buy && group) {
        buy = group->getChildByName(kBuyName);
    }
    // Either button may be absent from a layout; it is skipped and the other still works.
    for (auto [node, tag] :
         {std::pair{panel->getChildByName(kCloseName), kCloseTag}, std::pair{buy, kBuyTag}}) {
        if (node) {
            node->setTag(tag);
            bindButton(node);
        }
    }
    setTextFitted(textNamed(panel, kTitleName), CsvTextTable::getString(kTextTable, kind.titleRow));
    showTitleForLanguage(panel->getChildByName(kTitlePictureName),
                         panel->getChildByName(kTitleName));
    // The special sale has row -1 and so leaves its description node untouched.
    if (kind.descriptionRow >= 0) {
        setTextLines(textNamed(panel, kDescriptionName),
                     CsvTextTable::getString(kTextTable, kind.descriptionRow),
                     kind.descriptionLines);
    }
    setTextFitted(textNamed(panel, kBadgeName), CsvTextTable::getString(kTextTable, kind.badgeRow));
}

void SalePopup::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const SaleKind& kind = kSaleKinds[static_cast<std::size_t>(kind_)];
    if (button->getTag() == kBuyTag) {
        // The popup stays: the delivery of the purchase removes it.
        playSound(kClickSound);
        // Each kind has its own message, from 67 for kind 0 down to 63 for kind 4.
        sendPlatformMessage(kind.message);
    } else if (button->getTag() == kCloseTag) {
        closeResumingQueue(kind.closeStart, kind.closeEnd);
    }
}
