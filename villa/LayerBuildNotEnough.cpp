/*
 * Fills a framed popup with fixed texts and wires two buttons that differ only by tag. Both end in
 * the same touch handler, which closes the popup for either of them. The next button first puts a
 * delayed call on the popup that asks the home scene for its level start.
 */
#include "villa/LayerBuildNotEnough.h"

#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

namespace {

constexpr int kTitleEntry = 300;
constexpr int kNextEntry = 440;
constexpr int kCloseEntry = 213;
constexpr int kMessageEntry = 808;
constexpr int kTitleRow = 295;
constexpr int kMessageRow = 296;
constexpr int kNextRow = 297;
constexpr int kCloseTag = 0;
constexpr int kNextTag = 1;

} // namespace

std::shared_ptr<LayerBuildNotEnough> LayerBuildNotEnough::create() {
    auto popup = std::make_shared<LayerBuildNotEnough>();
    popup->init();
    return popup;
}

bool LayerBuildNotEnough::init() {
    engine::Node* frame = openFrame(kLayoutEntry);
    if (!frame) {
        return false;
    }
    if (engine::Text* title = textChild(childByEntry(frame, kTitleEntry))) {
        setTextById(title, kTitleRow);
    }
    // The tag set here is what onButtonTouch compares later, so the two buttons must keep
    // different tags. The cast leaves next_ null when the node is not a Widget.
    next_ = dynamic_cast<engine::Widget*>(tagged(childByEntry(frame, kNextEntry), kNextTag));
    bindButton(next_);
    if (engine::Text* label = textChild(next_)) {
        setTextById(label, kNextRow);
    }
    close_ = dynamic_cast<engine::Widget*>(tagged(childByEntry(frame, kCloseEntry), kCloseTag));
    bindButton(close_);
    if (auto* message = dynamic_cast<engine::Text*>(childByEntry(frame, kMessageEntry))) {
        setTextById(message, kMessageRow);
    }
    return true;
}

void LayerBuildNotEnough::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // A tap acts once, on release; the other touch phases are ignored.
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // The close button needs no branch of its own: its tag 0 skips this block and goes straight to
    // the close.
    if (button->getTag() == kNextTag) {
        // Scheduled before the close, whose removal drops the popup's pending callbacks.
        runAfterDelay(
            this,
            [] {
                // The home scene is looked up when the delay ends, not at the tap, so nothing
                // happens if it is gone by then.
                if (auto home = SceneHome::instance.lock()) {
                    home->showLevelStart();
                }
            },
            kRemoveDelay);
    }
    closePopup(80, 100);
}
