#include "events/progression/tournament/LayerTournament.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

int LayerTournament::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerTournament::endTime = -1; });
} // namespace

int LayerTournament::getLeftTime() {
    return eventLeftTime(endTime, "tournament_endtime", kRunLength);
}

// The run counts as over one second after its end; a stored end more than a run ahead means the
// clock was set back.
bool LayerTournament::startIfDue() {
    const int end = readStoredEndTime("tournament_endtime");
    if (LevelDataManager::getLevel() <= 30) {
        return false;
    }
    const long long now = nowSeconds();
    const bool due =
        end == 0 || now - end > kRunLength - 1 || (now < end && end - now > kRunLength);
    return due;
}

void LayerTournament::reset() {
    setStoredInt("tournament_showed", 0);
    setStoredInt("tournament_idx", getStoredInt("tournament_idx", 0) + 1);
    setStoredInt("tournament_user_star", 0);
    endTime = nowSeconds() + kRunLength;
    storeEndTime("tournament_endtime", endTime);
}

void LayerTournament::addPlayerStars(int stars) {
    if (getLeftTime() <= 0) {
        return;
    }
    setStoredInt("tournament_user_star", getStoredInt("tournament_user_star", 0) + stars);
}

bool LayerTournament::shouldAutoShow() {
    return LevelDataManager::getLevel() > 30 && getLeftTime() > 0 &&
           getStoredInt("tournament_showed", 0) == 0;
}
