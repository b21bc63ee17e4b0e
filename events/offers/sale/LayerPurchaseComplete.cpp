/*
 * Shows one of five layouts, picked by the static type, with an OK button that plays the closing
 * frames. The caller sets type before create(), because init() reads it once and a later change
 * doesn't affect a popup already built.
 */
#include "events/offers/sale/LayerPurchaseComplete.h"

#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <array>

int LayerPurchaseComplete::type = 0;

namespace {
// Puts type back to 0 whenever the registered statics are reset, so a pack index from before the
// reset can't pick the next layout.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerPurchaseComplete::type = 0; });

constexpr std::array<int, 5> kLayoutEntries{3505, 3506, 3507, 3508, 3509};
constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kButtonRow = 3;
constexpr int kTitleRow = 17;
} // namespace

std::shared_ptr<LayerPurchaseComplete> LayerPurchaseComplete::create() {
    auto popup = std::make_shared<LayerPurchaseComplete>();
    popup->init();
    return popup;
}

void LayerPurchaseComplete::init() {
    playSound(kOpenSound);
    // Keeps the table index valid for a stray value: -1 opens the first layout and 7 the last,
    // index 4.
    const int kind = std::clamp(type, 0, static_cast<int>(kLayoutEntries.size()) - 1);
    engine::Node* root = openLayout(getEncString(kLayoutEntries[static_cast<std::size_t>(kind)]));
    if (!root) {
        return;
    }
    playFrames(kOpenStart, kOpenEnd);
    addDimLayer(root->getChildByName("bg"));
    engine::Node* panel = root->getChildByName("panel");
    if (!panel) {
        return;
    }
    // The tag set here is what onButtonTouch() checks, so the button needs both the tag and the
    // binding to close the popup.
    if (engine::Node* ok = tagged(panel->getChildByName("btn_ok"), kOkTag)) {
        bindButton(ok);
        setTextById(textChild(ok), kButtonRow);
    }
    engine::Node* title = panel->getChildByName("title");
    setTextById(dynamic_cast<engine::Text*>(title), kTitleRow);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
}

void LayerPurchaseComplete::onButtonTouch(engine::Widget* button, engine::TouchEventType touch) {
    // The gesture is named touch because type is the static pack index in this class.
    if (touch == engine::TouchEventType::Ended && button && button->getTag() == kOkTag) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
