/*
 * Draws the magical sale's home icon: binding loads the layout into the icon node, keeps pointers
 * to its countdown, marker and sparkle, and starts a tick 60 times a second. Each tick moves the
 * sparkle to the marker and refreshes the countdown, while a tap only asks the home scene for the
 * sale's layer.
 */
#include "events/offers/wheel/MagicalSaleIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>

namespace {
constexpr int kIconLayoutEntry = 3416;
constexpr int kLoopEnd = 180;
constexpr const char* kSparkle = "alone/disa_judge.plist";
constexpr float kFrameSeconds = 1.0f / 60.0f;
} // namespace

std::shared_ptr<MagicalSaleIcon> MagicalSaleIcon::create() {
    return std::make_shared<MagicalSaleIcon>();
}

MagicalSaleIcon::MagicalSaleIcon()
    : NodeEventIcon("MagicalSaleIcon",
                    {&LayerMagicalSale::getLeftTime, 1, LayerMagicalSale::kRunLength + 1}) {}

void MagicalSaleIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    if (iconNode) {
        if (std::shared_ptr<engine::Node> layout =
                engine::loadLayout(getEncString(kIconLayoutEntry))) {
            // The icon node owns the layout from here on; the plain pointers taken below are valid
            // only while it stays there.
            iconNode->addChild(layout);
            countdown_ = textChild(layout->getChildByName("countdown"));
            marker_ = layout->getChildByName("marker");
            if ((timeline_ = runLayoutTimeline(layout.get(), kIconLayoutEntry))) {
                timeline_->gotoFrameAndPlay(0, kLoopEnd, true);
            }
            if (engine::Node* sparkleHolder = layout->getChildByName("sparkle")) {
                sparkle_ = addParticleEffect(sparkleHolder, kSparkle, {}, {0.5f, 0.5f}, 1.0f);
                if (sparkle_) {
                    // The tick keeps using this pointer, so the effect must not remove itself when
                    // it finishes.
                    sparkle_->setAutoRemoveOnFinish(false);
                }
            }
        }
    }
    // Called after the layout is in place, so a refresh from here on finds the countdown text.
    NodeEventIcon::bindNode(iconNode, holder);
    schedule([this](float) { onTick(); }, kFrameSeconds, "magical_sale_icon_frame");
}

void MagicalSaleIcon::onTick() {
    if (sparkle_ && marker_) {
        // The position is copied as it is, so the sparkle's holder and the marker's parent need
        // matching coordinates.
        sparkle_->setPosition(marker_->getPosition());
        sparkle_->setVisible(marker_->isVisible());
    }
    refreshView();
}

void MagicalSaleIcon::refreshView() {
    NodeEventIcon::refreshView();
    if (countdown_) {
        setTextFitted(countdown_, formatCountdown(std::max(LayerMagicalSale::getLeftTime(), 0)));
    }
}

void MagicalSaleIcon::onTap() {
    playSound(PopupBase::kClickSound);
    SceneHome::requestLayer(kLayerMagicalSale);
}
