/*
 * Hands the activity scheduler the magic pair's end time, time left and reset, and the level-win
 * column its widget factory, so both reach the event through the pointers registered here.
 */
#include "events/minigames/magicpair/MagicPairFeature.h"

#include "board/LayerLevelWin.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/magicpair/LayerMagicPairLevelWin.h"
#include "foundation/ActivityManager.h"

void registerMagicPairFeature() {
    ActivityManager::registerHooks(kActivityMagicPair, {.endTime = &LayerMagicPair::endTime,
                                                        .getLeftTime = &LayerMagicPair::getLeftTime,
                                                        .reset = &LayerMagicPair::resetData});
    LayerLevelWin::registerEventPanel(
        {kActivityMagicPair, &LayerMagicPairLevelWin::createForColumn, "LayerMagicPairLevelWin"});
}
