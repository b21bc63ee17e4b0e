/*
 * Shows the flower sale as a tappable icon: binding attaches its layout before the base class
 * binds the node, each refresh copies LayerFlowerSale's remaining seconds into the countdown, and
 * a tap only asks SceneHome for the sale layer, so no popup is built here.
 */
#include "events/offers/flowersale/FlowerSaleIcon.h"

#include "events/offers/flowersale/LayerFlowerSale.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "scenes/SceneHome.h"

namespace {
constexpr int kIconLayoutEntry = 3792;
} // namespace

std::shared_ptr<FlowerSaleIcon> FlowerSaleIcon::create() {
    return std::make_shared<FlowerSaleIcon>();
}

FlowerSaleIcon::FlowerSaleIcon()
    : NodeEventIcon("FlowerSaleIcon", {&LayerFlowerSale::getLeftTime, 1, 86401}) {}

void FlowerSaleIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    addIconLayout(iconNode, kIconLayoutEntry);
    NodeEventIcon::bindNode(iconNode, holder);
}

void FlowerSaleIcon::refreshView() {
    NodeEventIcon::refreshView();
    showCountdown(LayerFlowerSale::getLeftTime());
}

void FlowerSaleIcon::onTap() {
    playSound(PopupBase::kClickSound);
    SceneHome::requestLayer(kLayerFlowerSale);
}
