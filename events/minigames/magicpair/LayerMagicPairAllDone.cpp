/*
 * Tells the player that the path is complete and, on either button, resets the stored progress and
 * redraws the event screen. The popup must share a parent with that screen, which it finds by
 * name. A touch goes on to the reset only when closePopup accepts the close.
 */
#include "events/minigames/magicpair/LayerMagicPairAllDone.h"

#include "engine/Widgets.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

namespace {

constexpr int kLayoutEntry = 3447;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kTitleRow = 499;
constexpr int kMessageRow = 509;
constexpr int kMessageLines = 3;
constexpr int kConfirmRow = 510;

} // namespace

std::shared_ptr<LayerMagicPairAllDone> LayerMagicPairAllDone::create() {
    auto popup = std::make_shared<LayerMagicPairAllDone>();
    popup->init();
    return popup;
}

void LayerMagicPairAllDone::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    engine::Node* confirm = tagged(panel->getChildByName("btn_confirm"), kConfirmTag);
    bindButton(confirm);
    setTextById(textChild(confirm), kConfirmRow);
    setTextByIdLines(panel->getChildByName<engine::Text>("message"), kMessageRow, kMessageLines);
    setTextById(panel->getChildByName<engine::Text>("title"), kTitleRow);
}

void LayerMagicPairAllDone::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // A refused close ends the touch here, before the stored progress is changed.
    if (!closePopup(kCloseStart, kCloseEnd)) {
        return;
    }
    // The reset has to come before the redraw, because refreshView reads the stored stage and
    // would otherwise draw the finished path again.
    LayerMagicPair::resetData();
    engine::Node* parent = getParent();
    auto* screen =
        parent ? parent->getChildByName<LayerMagicPair>(getEncString(SceneHome::kMagicPairEntry))
               : nullptr;
    // With no screen under the parent the reset is still stored, and a screen opened later starts
    // at stage 1.
    if (screen) {
        screen->refreshView();
    }
}
