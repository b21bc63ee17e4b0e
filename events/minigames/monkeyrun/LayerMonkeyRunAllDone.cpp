/*
 * Closes a completed run with a message and one button. The button closes the popup, puts the
 * stored stage back to 1 and has the main screen, found by name under the same parent, draw itself
 * again. Tickets and end time are left alone, so the new round goes on within the same run.
 */
#include "events/minigames/monkeyrun/LayerMonkeyRunAllDone.h"

#include "engine/KeyValueStore.h"
#include "engine/Widgets.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>

namespace {
constexpr int kLayoutEntry = 3478;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kTitleRow = 349;
constexpr int kMessageRow = 352;
constexpr int kMessageLines = 3;
constexpr int kConfirmRow = 353;
} // namespace

std::shared_ptr<LayerMonkeyRunAllDone> LayerMonkeyRunAllDone::create() {
    auto popup = std::make_shared<LayerMonkeyRunAllDone>();
    popup->init();
    return popup;
}

void LayerMonkeyRunAllDone::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    engine::Node* confirm = tagged(panel->getChildByName("btn_confirm"), kConfirmTag);
    bindButton(confirm);
    setTextById(textChild(confirm), kConfirmRow);
    setTextByIdLines(panel->getChildByName<engine::Text>("message"), kMessageRow, kMessageLines);
    setTextById(panel->getChildByName<engine::Text>("title"), kTitleRow);
}

void LayerMonkeyRunAllDone::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // The close is tried last, so press and move touches do not start it, and the restart below
    // depends on its success.
    if (type != engine::TouchEventType::Ended || !button || !closePopup(kCloseStart, kCloseEnd)) {
        return;
    }
    engine::KeyValueStore::instance().batch([] {
        setStoredInt("monkey_level", 1);
        setStoredInt("monkey_level_finish", 0);
        // Widened before adding one, because INT_MAX + 1 would overflow an int. The clamp then
        // keeps the count at INT_MAX, and a stored -5 becomes 0.
        const long long restarts = static_cast<long long>(getStoredInt("monkey_restart_times", 0));
        setStoredInt("monkey_restart_times",
                     static_cast<int>(std::clamp<long long>(restarts + 1, 0, INT_MAX)));
    });
    engine::Node* parent = getParent();
    auto* screen =
        parent ? parent->getChildByName<LayerMonkeyRun>(getEncString(SceneHome::kMonkeyRunEntry))
               : nullptr;
    // With the finish flag cleared, the refresh moves the monkey to stage 1 without starting a
    // run. If the screen is gone, the stored values are enough for the next one.
    if (screen) {
        screen->refreshView();
    }
}
