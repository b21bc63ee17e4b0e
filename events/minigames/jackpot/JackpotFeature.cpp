#include "events/minigames/jackpot/JackpotFeature.h"

#include "events/minigames/jackpot/SceneJackpot.h"
#include "foundation/ActivityManager.h"

void registerJackpotFeature() {
    ActivityManager::registerHooks(kActivityJackpot, {.endTime = &SceneJackpot::endTime,
                                                      .getLeftTime = &SceneJackpot::getLeftTime});
}
