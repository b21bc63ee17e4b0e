#pragma once

// What the events' screen tests start from: a harness that runs no scene of its own, a Java part
// that completes purchases as a store would, and a returning player's home scene.

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"
#include "support/GameHarness.h"

#include <vector>

/// Options for a test that runs its own scene rather than the harness's empty one.
inline GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

/// The desktop Java part completes every purchase as soon as it is asked for.
inline void completePurchasesWhenAsked(GameHarness& h) {
    auto policy = h.java().policy();
    policy.autoCompletePurchases = true;
    h.java().setPolicy(policy);
}

/// The first guides are done, the daily reward has been taken and this run's rotating sale has
/// shown, so no screen stands over the home scene's icons when it starts.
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
