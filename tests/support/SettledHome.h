#pragma once

// A returning player's home scene for the events' tests: its first guides are done, the daily
// reward has been taken and this run's rotating sale has shown, so no screen stands over the
// icons when the scene starts.

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"

#include <vector>

inline void settleHomeArrivals() {
    LayerDailyReward::hasShow = true;
    storeEndTime("sales_endtime", nowSeconds() + 1000);
    setStoredInt("sales_canshow", 1);
    setStoredInt("level_quest", 1);
    setStoredInt("merge_guide", 3);
    setStoredInt("monthly_guide", 1);
    setStoredInt("te_guide", 1);
    saveConfigs("jigsaw_config", std::vector<int>(21, 1));
    setStoredBool("firstClearHouse", true);
}
