/*
 * Shows a two-way question over the board and acts on the tag of the released button. Both answers
 * close the popup; only the quit tag goes on to remove the board and put the event screen in its
 * place. The board and the screen are found by name among the children of the popup's own parent,
 * so the popup has to be added beside the board.
 */
#include "events/minigames/magicpair/LayerMagicPairQuit.h"

#include "engine/Widgets.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3470;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kTitleRow = 511;
constexpr int kMessageRow = 512;
constexpr int kMessageLines = 2;
constexpr int kQuitRow = 513;
constexpr int kContinueRow = 514;

} // namespace

std::shared_ptr<LayerMagicPairQuit> LayerMagicPairQuit::create() {
    auto popup = std::make_shared<LayerMagicPairQuit>();
    popup->init();
    return popup;
}

void LayerMagicPairQuit::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    setTextById(panel->getChildByName<engine::Text>("title"), kTitleRow);
    setTextByIdLines(panel->getChildByName<engine::Text>("message"), kMessageRow, kMessageLines);
    engine::Node* quit = tagged(panel->getChildByName("btn_quit"), kQuitTag);
    engine::Node* stay = tagged(panel->getChildByName("btn_continue"), kContinueTag);
    setTextById(textChild(quit), kQuitRow);
    setTextById(textChild(stay), kContinueRow);
    // The close button carries the continue tag, so closing the question never gives up the board.
    for (engine::Node* button :
         {quit, stay, tagged(panel->getChildByName("btn_close"), kContinueTag)}) {
        bindButton(button);
    }
}

void LayerMagicPairQuit::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const bool quit = button->getTag() == kQuitTag;
    // A close that is refused ends the handling too, so the board is not removed unless this call
    // really closed the popup.
    if (!closePopup(kCloseStart, kCloseEnd) || !quit) {
        return;
    }
    engine::Node* parent = getParent();
    if (!parent) {
        return;
    }
    // The board goes at once, while the event screen waits for kRemoveDelay.
    if (engine::Node* board =
            parent->getChildByName(getEncString(LayerMagicPair::kBoardNameEntry))) {
        board->removeFromParent();
    }
    // The event screen comes as the popup goes; the wait runs on the parent, which stays.
    runAfterDelay(
        parent,
        [parent] {
            // The name is looked up when the wait ends, not when it starts, so a screen added in
            // between is not doubled.
            const std::string name = getEncString(SceneHome::kMagicPairEntry);
            if (!parent->getChildByName(name)) {
                parent->addChild(std::make_shared<LayerMagicPair>(), 0, name);
            }
        },
        kRemoveDelay);
}
