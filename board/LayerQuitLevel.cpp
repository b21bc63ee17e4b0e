/*
 * Shows the confirmation for leaving a level and turns the answer into a notice for other parts of
 * the game. The close button and the keep-playing button share one tag and merely close the popup.
 * Quitting closes it too, then hasPlayed decides between the lose popup and the way home.
 */
#include "board/LayerQuitLevel.h"

#include "engine/NotificationCenter.h"
#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

namespace {

// String-table entries of the layout and its nodes.
constexpr int kLayoutEntry = 1681;
constexpr int kDimHostEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kControlsEntry = 437;
constexpr int kCloseEntry = 213;
constexpr int kKeepPlayingEntry = 1688;
constexpr int kQuitEntry = 799;
constexpr int kMessageEntry = 1642;
constexpr int kTitleEntry = 300;

// Main-table rows.
constexpr int kTitleRow = 85;
constexpr int kMessageRow = 86;
constexpr int kQuitRow = 87;
constexpr int kKeepPlayingRow = 88;

constexpr int kStayTag = 0;
constexpr int kQuitTag = 1;

} // namespace

bool LayerQuitLevel::hasPlayed = false;

namespace {
// Evaluated during static initialisation purely to register the reset.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerQuitLevel::hasPlayed = false; });
} // namespace

std::shared_ptr<LayerQuitLevel> LayerQuitLevel::create() {
    auto popup = std::make_shared<LayerQuitLevel>();
    if (!popup->init()) {
        return nullptr;
    }
    return popup;
}

// Opens the layout first, since the dimming, the frames and the button lookups all work on its
// nodes. Tags are set as the buttons are bound, because onButtonTouch tells them apart by tag
// alone.
bool LayerQuitLevel::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(root, kDimHostEntry));
    playFrames(0, kOpenEnd);

    engine::Node* controls = childByEntry(childByEntry(root, kPanelEntry), kControlsEntry);
    engine::Node* keepPlaying = tagged(childByEntry(controls, kKeepPlayingEntry), kStayTag);
    engine::Node* quit = tagged(childByEntry(controls, kQuitEntry), kQuitTag);
    bindButton(tagged(childByEntry(controls, kCloseEntry), kStayTag));
    bindButton(keepPlaying);
    bindButton(quit);
    setTextById(textChild(keepPlaying), kKeepPlayingRow);
    setTextById(textChild(quit), kQuitRow);
    setTextByIdLines(dynamic_cast<engine::Text*>(childByEntry(controls, kMessageEntry)),
                     kMessageRow, 2);
    setTextById(textChild(childByEntry(controls, kTitleEntry)), kTitleRow);
    return true;
}

// The popup closes whichever button was released, and a false result from closePopup ends the
// handling there, so no notice is posted for that touch.
void LayerQuitLevel::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !closePopup(kCloseStart, kCloseEnd)) {
        return;
    }
    if (button->getTag() == kStayTag) {
        return;
    }
    if (hasPlayed) {
        playSound(kClickSound);
        engine::NotificationCenter::getInstance().post("show_lose");
        return;
    }
    // Stored before the notice goes out, so the home scene's origin is in place when the notice is
    // handled.
    SceneHome::fromType = kEnterFromLevelLeft;
    engine::NotificationCenter::getInstance().post("go_to_level");
}
