/*
 * Shows the conversion message and, on collect, hands the payout to the LayerJigsaw that sits
 * beside it under the same parent. The popup holds no coins itself: it finds that layer by node
 * name, lets it send the coins off, closes, and then asks for the 3D die again.
 */
#include "events/minigames/jigsaw/LayerJigsawConvert.h"

#include "engine/Widgets.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {
constexpr int kLayoutEntry = 3399;
constexpr int kMessageEntry = 3396;
constexpr int kCollectEntry = 3397;
constexpr int kOpenEnd = 20;
constexpr int kTitleRow = 6;
constexpr int kMessageRow = 20;
constexpr int kCollectRow = 10;
} // namespace

std::shared_ptr<LayerJigsawConvert> LayerJigsawConvert::create() {
    auto popup = std::make_shared<LayerJigsawConvert>();
    popup->init();
    return popup;
}

bool LayerJigsawConvert::init() {
    playSound(kOpenSound);
    engine::Node* panel = openJigsawLayout(kLayoutEntry, kOpenEnd);
    if (!panel) {
        return true;
    }
    showTitle(panel, kTitleRow);
    setTextLines(textAt(panel, kMessageEntry), jigsawText(kMessageRow), 2);
    // The cast leaves collect_ null if the node is missing or is not a button.
    collect_ = dynamic_cast<engine::Button*>(tagged(childByEntry(panel, kCollectEntry), kCloseTag));
    setTextFitted(textChild(collect_), jigsawText(kCollectRow));
    bindButton(collect_);
    return true;
}

void LayerJigsawConvert::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // The isClosing() test keeps a second tap during the close from collecting again.
    if (type != engine::TouchEventType::Ended || !button || isClosing()) {
        return;
    }
    // Fetched before closing, as the delayed step below still needs it once the popup has been
    // removed.
    engine::Node* parent = getParent();
    if (auto* layer = parent ? dynamic_cast<LayerJigsaw*>(parent->getChildByName(
                                   getEncString(LayerJigsaw::kNodeNameEntry)))
                             : nullptr) {
        layer->collectConvertedCoins({360.0f, isTallScreen() ? 720.0f : 640.0f});
    }
    closePopup(kCloseStart, kCloseEnd);
    // After the removal.
    if (parent) {
        // The delay runs on the parent, which outlasts the popup, and the extra 0.01 s puts it
        // just past kRemoveDelay.
        runAfterDelay(
            parent, [] { LayerJigsaw::postShow3dDice(); }, kRemoveDelay + 0.01f);
    }
}
