#include "events/progression/monthlyquest/MonthlyQuestIcon.h"

#include "engine/NotificationCenter.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "foundation/LevelDataManager.h"
#include "scenes/SceneHome.h"

std::shared_ptr<MonthlyQuestIcon> MonthlyQuestIcon::create() {
    return std::make_shared<MonthlyQuestIcon>();
}

MonthlyQuestIcon::MonthlyQuestIcon() : NodeEventIcon("MonthlyQuestIcon", {}) {
    engine::NotificationCenter::getInstance().addObserver(this, "update_monthly_icon",
                                                          [this] { refreshView(); });
}

MonthlyQuestIcon::~MonthlyQuestIcon() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool MonthlyQuestIcon::shouldShow() const {
    return LevelDataManager::getLevel() >= LayerMonthlyQuest::kUnlockLevel;
}

void MonthlyQuestIcon::onTap() {
    SceneHome::requestLayer(kLayerMonthlyQuest);
}
