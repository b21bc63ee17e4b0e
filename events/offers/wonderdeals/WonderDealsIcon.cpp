#include "events/offers/wonderdeals/WonderDealsIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {
constexpr int kIconLayoutEntry = 3785;
constexpr int kLoopEnd = 90;
} // namespace

std::shared_ptr<WonderDealsIcon> WonderDealsIcon::create() {
    return std::make_shared<WonderDealsIcon>();
}

WonderDealsIcon::WonderDealsIcon()
    : NodeEventIcon("WonderDealsIcon", {&LayerWonderDeals::getLeftTime, 0, 172801}) {}

void WonderDealsIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    const std::string path = getEncString(kIconLayoutEntry);
    std::shared_ptr<engine::Node> layout = iconNode ? engine::loadLayout(path) : nullptr;
    if (layout) {
        iconNode->addChild(layout);
        timeline_ = engine::loadTimeline(path);
        if (timeline_) {
            layout->runAction(timeline_);
            timeline_->gotoFrameAndPlay(0, kLoopEnd, true);
        }
        countdown_ = textChild(layout->getChildByName("countdown"));
        if (engine::Node* lightNode = layout->getChildByName("light_node")) {
            auto light = engine::SkeletonNode::create(kLightSkeleton, kLightAtlas);
            light->setAnimation(0, "animation", true);
            light->setPosition({0.0f, 0.0f});
            lightNode->addChild(light, 0, "light");
        }
    }
    NodeEventIcon::bindNode(iconNode, holder);
}

void WonderDealsIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int left = LayerWonderDeals::getLeftTime();
    if (left > 0) {
        setTextFitted(countdown_, formatCountdown(left));
    }
}

void WonderDealsIcon::onTap() {
    engine::Node* parent = getParent();
    const std::string name = getEncString(LayerWonderDeals::kNameEntry);
    if (!parent || parent->getChildByName(name)) {
        return;
    }
    playSound(PopupBase::kClickSound);
    parent->addChild(std::make_shared<LayerWonderDeals>(), 0, name);
}
