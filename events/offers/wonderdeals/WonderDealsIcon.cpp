/*
 * Puts the event's entry icon together and opens the deals screen on a tap. The layout and its
 * light are added first, then the base class binds the node; each refresh updates the countdown
 * from the event's time left.
 */
#include "events/offers/wonderdeals/WonderDealsIcon.h"

#include "engine/Media.h"
#include "engine/Timeline.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"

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
    // Without the layout there is neither loop nor light, but the base binding below still runs.
    if (engine::Node* layout = addIconLayout(iconNode, kIconLayoutEntry)) {
        if (engine::Timeline* timeline = getIconTimeline()) {
            timeline->gotoFrameAndPlay(0, kLoopEnd, true);
        }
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
    showCountdown(LayerWonderDeals::getLeftTime());
}

void WonderDealsIcon::onTap() {
    engine::Node* parent = getParent();
    const std::string name = getEncString(LayerWonderDeals::kNameEntry);
    // The screen is added under this same name, so a further tap while it is open does not stack a
    // second one.
    if (!parent || parent->getChildByName(name)) {
        return;
    }
    playSound(PopupBase::kClickSound);
    parent->addChild(std::make_shared<LayerWonderDeals>(), 0, name);
}
