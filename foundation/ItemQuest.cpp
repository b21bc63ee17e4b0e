#include "foundation/ItemQuest.h"

#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

namespace {
constexpr int kUnlockLevel = 20;
}

int ItemQuest::tempCount = 0;

int ItemQuest::getType() {
    return getStoredInt("quest_type", -1);
}

bool ItemQuest::isUnlocked() {
    return LevelDataManager::getLevel() >= kUnlockLevel;
}

std::string ItemQuest::getTileFrameName() {
    return {};
}
