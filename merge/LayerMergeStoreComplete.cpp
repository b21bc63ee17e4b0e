/*
 * Shows the chest and coins of a delivered pack, chosen by the static type, which is read once
 * while the popup is built; setting it later does not change an open popup.
 */
#include "merge/LayerMergeStoreComplete.h"

#include "engine/Widgets.h"
#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kLayoutEntry = 3192;
constexpr int kButtonEntries[2] = {213, 440};
constexpr int kTitleEntry = 300;
constexpr int kChestPictureEntries[2] = {3200, 3201};
constexpr int kCoinsEntry = 965;
constexpr int kTitleRow = 444;
constexpr int kButtonRow = 445;

} // namespace

int LayerMergeStoreComplete::type = 0;

namespace {
// Exists for its initializer, which registers a callback that puts type back to 0 when the statics
// are reset.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMergeStoreComplete::type = 0; });
} // namespace

std::shared_ptr<LayerMergeStoreComplete> LayerMergeStoreComplete::create() {
    auto popup = std::make_shared<LayerMergeStoreComplete>();
    return popup->init() ? popup : nullptr;
}

bool LayerMergeStoreComplete::init() {
    engine::Node* root = openMergeLayout(kLayoutEntry, kOpenSound, 20);
    if (!root) {
        return false;
    }
    engine::Node* content = contentOf(root);
    for (int entry : kButtonEntries) {
        bindButton(tagged(childByEntry(content, entry), kCloseTag));
    }
    setTextById(textChild(childByEntry(content, kTitleEntry)), kTitleRow);
    setTextById(textChild(childByEntry(content, kButtonEntries[1])), kButtonRow);
    for (int kind = 1; kind <= 2; ++kind) {
        // Kinds count from 1 and the entries from 0. At most one chest shows; with type 0 both
        // stay hidden.
        if (engine::Node* chest = childByEntry(content, kChestPictureEntries[kind - 1])) {
            chest->setVisible(type == kind);
        }
    }
    setTextFitted(dynamic_cast<engine::Text*>(childByEntry(content, kCoinsEntry)),
                  type == 1 ? "20,000" : "50,000");
    return true;
}

void LayerMergeStoreComplete::onButtonTouch(engine::Widget* button, engine::TouchEventType touch) {
    // The tag is not looked at, since both buttons close the popup.
    if (touch == engine::TouchEventType::Ended && button) {
        closePopup(80, 100);
    }
}
