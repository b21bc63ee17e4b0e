/*
 * Shows the end-of-pass message, whose two buttons both lead to close(). The pass index is not
 * advanced here: close() only stores a flag, which LayerFarmPass acts on when its own close button
 * is used.
 */
#include "events/progression/farmpass/LayerClaimFarmPass.h"

#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

namespace {

constexpr int kLayoutEntry = 3773;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kNextRow = 140;
constexpr int kTitleRow = 138;
constexpr int kTextRow = 139;
constexpr int kTextLines = 5;

} // namespace

std::shared_ptr<LayerClaimFarmPass> LayerClaimFarmPass::create() {
    auto popup = std::make_shared<LayerClaimFarmPass>();
    popup->init();
    return popup;
}

void LayerClaimFarmPass::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    engine::Node* next = tagged(panel->getChildByName("btn_next"), kNextTag);
    bindButton(next);
    setTextById(textChild(next), kNextRow);
    setTextById(panel->getChildByName<engine::Text>("title"), kTitleRow);
    setTextByIdLines(panel->getChildByName<engine::Text>("text"), kTextRow, kTextLines);
}

void LayerClaimFarmPass::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // The tag is not checked, so the close button arms the next pass just as the next button does.
    if (type == engine::TouchEventType::Ended && button) {
        close();
    }
}

void LayerClaimFarmPass::close() {
    // A refused close returns before the flag is stored and the layer requested, so repeated
    // presses have no further effect.
    if (!closePopup(kCloseStart, kCloseEnd)) {
        return;
    }
    // The pass popup opened next still shows the finished pass, so its rewards can be claimed
    // until that popup is closed.
    setStoredInt("flower_reset", 1);
    SceneHome::requestLayer(kLayerFarmPass);
}
