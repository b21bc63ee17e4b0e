#pragma once

// The villa tests' home scene: a harness without a scene of its own, and a home arrival with
// nothing due but what the test stores (the daily reward, the quest reward, the monkey run and
// the villa gift are out of the way).

#include "engine/Director.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/ItemVillaProgressBar.h"
#include "foundation/LevelDataManager.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "villa/LayerVilla.h"

#include <memory>

inline GameHarness::Options villaHarnessOptions() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

/// A home scene at level 4 entered from `from`, with the stars and the first guide's flag, once
/// its arrival queue has taken its first step.
inline std::shared_ptr<SceneHome> arriveHome(GameHarness& h, int stars, bool guideSeen,
                                             EnterLevelFromType from = kEnterFromStart) {
    LevelDataManager::setLevel(4);
    ItemLevelStarProgress::starsCount = 0;
    ItemQuest::willReward = false;
    LayerDailyReward::hasShow = true;
    LayerMonkeyRun::isRestart = false;
    ItemVillaProgressBar::bShowVillaGift = false;
    setStoredBool("firstClearHouse", guideSeen);
    LayerVilla::setStars(stars);
    SceneHome::fromType = from;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(0.6);
    return home;
}
