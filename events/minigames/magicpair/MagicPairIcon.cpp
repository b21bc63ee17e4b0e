/*
 * Puts the magic pair on the home screen as a path icon: the base class gets the event's time
 * left, ticket check and playable stages as function pointers, and a tap adds the event screen
 * beside the icon, under the icon's parent.
 */
#include "events/minigames/magicpair/MagicPairIcon.h"

#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/PlatformServices.h"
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
    : NodeStagePathIcon("MagicPairIcon",
                        {&LayerMagicPair::getLeftTime, 0, LayerMagicPair::kRunLength + 1},
                        kIconLayoutEntry, kLoopEnd,
                        {&LayerMagicPair::hasEnoughTickets, &LayerMagicPair::getPlayableLevels}) {}

void MagicPairIcon::onTap() {
    engine::Node* parent = getParent();
    const std::string name = getEncString(SceneHome::kMagicPairEntry);
    // The screen goes in under this same name, so a second tap while it is open finds it and adds
    // nothing.
    if (!parent || parent->getChildByName(name)) {
        return;
    }
    parent->addChild(std::make_shared<LayerMagicPair>(), 0, name);
}
