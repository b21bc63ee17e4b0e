/*
 * Adds one to the stored count of finished levels, ignoring calls below the unlock level.
 */
#include "events/progression/LayerMonthlyQuest.h"

#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

void LayerMonthlyQuest::countFinishedLevel() {
    if (LevelDataManager::getLevel() < kUnlockLevel) {
        return;
    }
    setStoredInt(kFinishedLevelsKey, getStoredInt(kFinishedLevelsKey, 0) + 1);
}
