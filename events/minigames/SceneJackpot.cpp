#include "events/minigames/SceneJackpot.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

int SceneJackpot::endTime = -1;

int SceneJackpot::getLeftTime() {
    return eventLeftTime(endTime, "jackpot_endTime", kRunLength);
}
