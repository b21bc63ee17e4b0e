#include "events/offers/flowersale/FlowerSaleIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {
constexpr int kIconLayoutEntry = 3792;
} // namespace

std::shared_ptr<FlowerSaleIcon> FlowerSaleIcon::create() {
    return std::make_shared<FlowerSaleIcon>();
}

FlowerSaleIcon::FlowerSaleIcon()
    : NodeEventIcon("FlowerSaleIcon", {&LayerFlowerSale::getLeftTime, 1, 86401}) {}

void FlowerSaleIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    const std::string path = getEncString(kIconLayoutEntry);
    std::shared_ptr<engine::Node> layout = iconNode ? engine::loadLayout(path) : nullptr;
    if (layout) {
        iconNode->addChild(layout);
        timeline_ = engine::loadTimeline(path);
        if (timeline_) {
            layout->runAction(timeline_);
            timeline_->gotoFrameAndPause(0);
        }
        countdown_ = textChild(layout->getChildByName("countdown"));
    }
    NodeEventIcon::bindNode(iconNode, holder);
}

void FlowerSaleIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int left = LayerFlowerSale::getLeftTime();
    if (left > 0) {
        setTextFitted(countdown_, formatCountdown(left));
    }
}

void FlowerSaleIcon::onTap() {
    playSound(PopupBase::kClickSound);
    SceneHome::requestLayer(kLayerFlowerSale);
}
