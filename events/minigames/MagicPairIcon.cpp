/*
 * Sets up the magic pair's icon with LayerMagicPair::getLeftTime and the numbers 0 and 172801, the
 * latter one above kRunLength.
 */
#include "events/minigames/MagicPairIcon.h"

#include "events/minigames/LayerMagicPair.h"

std::shared_ptr<MagicPairIcon> MagicPairIcon::create() {
    return std::make_shared<MagicPairIcon>();
}

MagicPairIcon::MagicPairIcon()
    : NodeEventIcon("MagicPairIcon", {&LayerMagicPair::getLeftTime, 0, 172801}) {}
