#include "events/minigames/magicpair/MagicPairIcon.h"

#include "events/minigames/magicpair/LayerMagicPair.h"

std::shared_ptr<MagicPairIcon> MagicPairIcon::create() {
    return std::make_shared<MagicPairIcon>();
}

MagicPairIcon::MagicPairIcon()
    : NodeEventIcon("MagicPairIcon", {&LayerMagicPair::getLeftTime, 0, 172801}) {}
