/*
 * Builds the popup for a settled roll from the shared LayerJigsaw::rollOutcome and hands the
 * payout to the jigsaw layer once the button is released. The layer is looked up by name under the
 * popup's own parent, so both must hang on the same node when the touch arrives. The step given to
 * closeWithStep then brings back the 3D dice or, after the last die, moves on to the 2D dice and
 * the shop.
 */
#include "events/minigames/jigsaw/LayerJigsawReward.h"

#include "engine/Widgets.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/jigsaw/LayerJigsawShop.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {
constexpr int kLayoutEntry = 3395;
constexpr int kMessageEntry = 3396;
constexpr int kCollectEntry = 3397;
constexpr int kIconHolderEntry = 3398;
constexpr int kOpenEnd = 35;
constexpr int kTitleRow = 9;
constexpr int kMessageRow = 11;
constexpr int kCollectRow = 10;

LayerJigsaw* layerIn(engine::Node* parent) {
    return parent ? dynamic_cast<LayerJigsaw*>(
                        parent->getChildByName(getEncString(LayerJigsaw::kNodeNameEntry)))
                  : nullptr;
}

} // namespace

std::shared_ptr<LayerJigsawReward> LayerJigsawReward::create() {
    auto popup = std::make_shared<LayerJigsawReward>();
    popup->init();
    return popup;
}

bool LayerJigsawReward::init() {
    playSound(kOpenSound);
    engine::Node* panel = openJigsawLayout(kLayoutEntry, kOpenEnd);
    // Without a layout, collect_ and iconHolder_ stay null. The result is still true, and create
    // returns the popup either way.
    if (!panel) {
        return true;
    }
    setTextFitted(textAt(panel, 3388), jigsawText(kTitleRow));
    setTextFitted(textAt(panel, kMessageEntry), jigsawText(kMessageRow));
    collect_ = dynamic_cast<engine::Button*>(tagged(childByEntry(panel, kCollectEntry), kCloseTag));
    if (collect_) {
        setTextFitted(dynamic_cast<engine::Text*>(collect_->getChildByName("text")),
                      jigsawText(kCollectRow));
    }
    bindButton(collect_);
    const JigsawRollOutcome& outcome = LayerJigsaw::rollOutcome;
    // Coins in place of the rolled item select reward index 1. It is set while the popup is built,
    // so it is in place before a collect tap reaches the layer.
    if (outcome.kind == JigsawRollOutcome::Kind::ConvertedCoins) {
        LayerJigsaw::rewardIndex = 1;
    }
    iconHolder_ = childByEntry(panel, kIconHolderEntry);
    if (iconHolder_ && outcome.kind != JigsawRollOutcome::Kind::None) {
        if (auto icon = ItemManager::createItemIconGlow(outcome.item, outcome.amount, 0, false)) {
            iconHolder_->addChild(icon);
        }
    }
    return true;
}

void LayerJigsawReward::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // The reward is collected before closing starts, while the icon holder still gives the world
    // position the flight begins at. Without a holder the point (360, 640) stands in.
    if (LayerJigsaw* layer = layerIn(getParent())) {
        const engine::Vec2 from =
            iconHolder_ ? iconHolder_->convertToWorldSpace({}) : engine::Vec2{360.0f, 640.0f};
        layer->collectRollReward(getParent(), from);
    }
    closeWithStep(kCloseStart, kCloseEnd, [this] { closingStep(); });
}

void LayerJigsawReward::closingStep() {
    LayerJigsaw::postShow3dDice();
    // With dice left the popup only gives way to the board; the shop is for a count of zero.
    if (LayerJigsaw::getDice() > 0) {
        return;
    }
    LayerJigsaw::postShow2dDice();
    engine::Node* parent = getParent();
    // The lookup by name keeps a second shop from being stacked on one already open.
    if (parent && !parent->getChildByName(LayerJigsawShop::nodeName())) {
        parent->addChild(LayerJigsawShop::create(), 0, LayerJigsawShop::nodeName());
    }
}
