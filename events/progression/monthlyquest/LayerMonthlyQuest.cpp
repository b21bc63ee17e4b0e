#include "events/progression/monthlyquest/LayerMonthlyQuest.h"

#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

void LayerMonthlyQuest::countFinishedLevel() {
    if (LevelDataManager::getLevel() < kUnlockLevel) {
        return;
    }
    setStoredInt(kFinishedLevelsKey, getStoredInt(kFinishedLevelsKey, 0) + 1);
}

bool LayerMonthlyQuest::isUnlocked() {
    return LevelDataManager::getLevel() >= kUnlockLevel;
}

void LayerMonthlyQuest::setVip() {
    setStoredInt("monthly_vip", 1);
}

bool LayerMonthlyQuest::isVip() {
    return getStoredInt("monthly_vip", 0) == 1;
}

void LayerMonthlyQuest::refreshView() {
    ++refreshCount;
}
