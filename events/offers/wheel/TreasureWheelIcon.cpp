/*
 * Draws the treasure wheel's home icon: binding loads the layout, keeps its countdown text and
 * plays its timeline, and a tap asks the home scene for the wheel's layer. It sets up no tick of
 * its own, so the countdown moves on only when refreshView() is called.
 */
#include "events/offers/wheel/TreasureWheelIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>

namespace {
constexpr int kIconLayoutEntry = 3415;
} // namespace

std::shared_ptr<TreasureWheelIcon> TreasureWheelIcon::create() {
    return std::make_shared<TreasureWheelIcon>();
}

TreasureWheelIcon::TreasureWheelIcon()
    : NodeEventIcon("TreasureWheelIcon",
                    {&LayerTreasureWheel::getLeftTime, 1, LayerTreasureWheel::kRunLength + 1}) {}

void TreasureWheelIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    if (iconNode) {
        if (std::shared_ptr<engine::Node> layout =
                engine::loadLayout(getEncString(kIconLayoutEntry))) {
            iconNode->addChild(layout);
            countdown_ = textChild(layout->getChildByName("countdown"));
            if ((timeline_ = runLayoutTimeline(layout.get(), kIconLayoutEntry))) {
                // Played once through to its last frame, not looped.
                timeline_->gotoFrameAndPlay(0, timeline_->getDuration(), false);
            }
        }
    }
    // The base is bound last, when the countdown text is already known.
    NodeEventIcon::bindNode(iconNode, holder);
}

void TreasureWheelIcon::refreshView() {
    NodeEventIcon::refreshView();
    if (countdown_) {
        // An ended run can have a time left below zero; the text then stays at zero.
        setTextFitted(countdown_, formatCountdown(std::max(LayerTreasureWheel::getLeftTime(), 0)));
    }
}

void TreasureWheelIcon::onTap() {
    playSound(PopupBase::kClickSound);
    SceneHome::requestLayer(kLayerTreasureWheel);
}
