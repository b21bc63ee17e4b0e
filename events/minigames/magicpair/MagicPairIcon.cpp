#include "events/minigames/magicpair/MagicPairIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {
constexpr int kIconLayoutEntry = 3448;
constexpr int kLoopEnd = 110;
} // namespace

std::shared_ptr<MagicPairIcon> MagicPairIcon::create() {
    return std::make_shared<MagicPairIcon>();
}

MagicPairIcon::MagicPairIcon()
    : NodeEventIcon("MagicPairIcon",
                    {&LayerMagicPair::getLeftTime, 0, LayerMagicPair::kRunLength + 1}) {}

void MagicPairIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            countdown_ = textChild(layout->getChildByName("countdown"));
            badge_ = layout->getChildByName("badge");
            timeline_ = engine::loadTimeline(path);
            if (timeline_) {
                layout->runAction(timeline_);
                timeline_->gotoFrameAndPlay(0, kLoopEnd, true);
            }
        }
    }
    NodeEventIcon::bindNode(iconNode, holder);
}

void MagicPairIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int left = LayerMagicPair::getLeftTime();
    if (left > 0 && countdown_) {
        setTextFitted(countdown_, formatCountdown(left));
    }
    if (!badge_) {
        return;
    }
    const bool ready = LayerMagicPair::hasEnoughTickets();
    badge_->setVisible(ready);
    if (ready) {
        if (engine::Text* count = textChild(badge_)) {
            count->setString(
                std::to_string(static_cast<int>(LayerMagicPair::getPlayableLevels().count)));
        }
    }
}

void MagicPairIcon::onTap() {
    engine::Node* parent = getParent();
    const std::string name = getEncString(SceneHome::kMagicPairEntry);
    if (!parent || parent->getChildByName(name)) {
        return;
    }
    parent->addChild(std::make_shared<LayerMagicPair>(), 0, name);
}
