#pragma once

// A home arrival where one timed event can start and nothing else asks for the queue, and a
// won level's popup, for the mini-game events' played-through runs.

#include "board/LayerLevelWin.h"
#include "engine/Director.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/LayerRate.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <memory>
#include <string>

// A player of that level at home: the event of freeKey is the one timed event that can start
// (the others ended a moment ago and wait out their cool-down); the daily reward, the rate
// popup, the guides of other features, the sale and the piggy bank are done.
inline void eventHome(int level, const std::string& freeKey) {
    // The end-time caches outlive a harness.
    resetGameStatics();
    LevelDataManager::setLevel(level);
    ItemQuest::willReward = false;
    ItemLevelStarProgress::starsCount = 0;
    LayerDailyReward::hasShow = true;
    LayerRate::hasShow = true;
    const int now = nowSeconds();
    setStoredInt("level_quest", 1);
    setStoredInt("merge_guide", 3);
    setStoredInt("monthly_guide", 1);
    setStoredInt("te_guide", 1);
    setStoredBool("firstClearHouse", true);
    storeEndTime("sales_endtime", now + 1000);
    setStoredInt("sales_canshow", 1);
    storeEndTime("piggy_endtime", now + 5000);
    setStoredInt("piggy_show", 4);
    storeEndTime("tournament_endtime", now + 5000);
    setStoredInt("tournament_showed", 1);
    for (const char* key :
         {"monkey_run_endtime", "magicpair_run_endtime", "shell_endTime", "monopoly_endTime",
          "jackpot_endTime", "dream_endTime", "treasure_wheel_endtime", "wish_wheel_endtime",
          "treasure_express_endtime", "magical_sale_endtime", "flower_sale_endtime",
          "jigsaw_endtime", "asiajourney_endtime", "wonder_deals_endtime"}) {
        storeEndTime(key, key == freeKey ? 0 : now - 1);
    }
}

inline std::shared_ptr<SceneHome> runHome(EnterLevelFromType from) {
    SceneHome::fromType = from;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    return home;
}

// A won level's popup on the running scene: its column banks what the level brought; it stays
// until its panels' closing steps have run.
inline void winALevel(GameHarness& h) {
    auto popup = LayerLevelWin::create();
    h.runningScene()->addChild(popup, 0, getEncString(2998));
    popup->refreshView();
    h.stepSeconds(2.5);
    popup->removeFromParent();
}
