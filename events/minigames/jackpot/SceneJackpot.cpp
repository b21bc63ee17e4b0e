#include "events/minigames/jackpot/SceneJackpot.h"
#include <memory>

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

int SceneJackpot::endTime = -1;

int SceneJackpot::getLeftTime() {
    return eventLeftTime(endTime, "jackpot_endTime", kRunLength);
}

void SceneJackpot::addFreeDrops(int n) {
    const long long drops = static_cast<long long>(getStoredInt("dropFreeCount", 0)) + n;
    setStoredInt("dropFreeCount", static_cast<int>(std::clamp<long long>(drops, 0, INT_MAX)));
}

bool SceneJackpot::shouldAutoShow() {
    if (getLeftTime() <= 0 || getStoredInt("dropFreeCount", 0) <= 1) {
        return false;
    }
    const int shown = getStoredInt("last_jack_showtime", 0);
    return shown == 0 || static_cast<long long>(nowSeconds()) - shown > 780;
}

void SceneJackpot::markShown() {
    setStoredInt("last_jack_showtime", nowSeconds());
}

std::shared_ptr<SceneJackpot> SceneJackpot::createScene() {
    auto scene = std::make_shared<SceneJackpot>();
    scene->setName("SceneJackpot");
    return scene;
}
