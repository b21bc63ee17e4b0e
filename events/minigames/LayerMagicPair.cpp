#include "events/minigames/LayerMagicPair.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

int LayerMagicPair::endTime = -1;

int LayerMagicPair::getLeftTime() {
    return eventLeftTime(endTime, "magicpair_run_endtime", kRunLength);
}

void LayerMagicPair::resetData() {
    setStoredInt("magicpair_level", 1);
    setStoredInt("magicpair_level_finish", 0);
}
