#include "events/minigames/magicpair/MagicPairFeature.h"

#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/ActivityManager.h"

void registerMagicPairFeature() {
    ActivityManager::registerHooks(kActivityMagicPair, {.endTime = &LayerMagicPair::endTime,
                                                        .getLeftTime = &LayerMagicPair::getLeftTime,
                                                        .reset = &LayerMagicPair::resetData});
}
