#pragma once

// A home scene that shows the build area (every villa done), entered at start so that the arrival
// queue opens nothing, with the build area's state and the star balance given by the test.

#include "engine/Director.h"
#include "engine/Widgets.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "villa/BuildRules.h"
#include "villa/LayerBuild.h"
#include "villa/LayerBuildSelect.h"
#include "villa/LayerVilla.h"
#include "villa/NodeBuildButton.h"

#include <memory>
#include <vector>

namespace buildarea {

inline GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

/// The area's state with the given items built (style 0); area 1 has all of area 0 built. Both
/// guides count as seen, so no overlay stands over the buttons.
inline std::vector<int> configsWith(int area, const std::vector<int>& built) {
    std::vector<int> configs(kBuildConfigCount, 0);
    configs[kBuildAreaEntry] = area;
    configs[kBuildGuideEntry] = 1;
    configs[kBuildButtonGuideEntry] = 1;
    if (area == 1) {
        for (int item = 0; item < kBuildItemCounts[0]; ++item) {
            configs[buildItemIndex(0, item)] = 1;
        }
    }
    for (int item : built) {
        configs[buildItemIndex(area, item)] = 1;
    }
    return configs;
}

/// All items of the area but the one given.
inline std::vector<int> allBut(int area, int missing) {
    std::vector<int> configs = configsWith(area, {});
    for (int item = 0; item < kBuildItemCounts[static_cast<std::size_t>(area)]; ++item) {
        configs[buildItemIndex(area, item)] = item == missing ? 0 : 1;
    }
    return configs;
}

inline void storeState(const std::vector<int>& configs, int stars) {
    saveConfigs(kBuildConfigKey, configs);
    LayerBuild::configs.clear();
    LayerVilla::setStars(stars);
}

inline void quietStart() {
    LevelDataManager::setLevel(10);
    ItemLevelStarProgress::starsCount = 0;
    ItemQuest::willReward = false;
    LayerDailyReward::hasShow = true;
    LayerMonkeyRun::isRestart = false;
    setStoredBool("complete_pet_4", true);
}

inline std::shared_ptr<SceneHome> openHome(GameHarness& h) {
    quietStart();
    SceneHome::fromType = kEnterFromStart;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(0.6);
    return home;
}

inline LayerBuild* buildLayer(SceneHome& home) {
    return home.getChildByName<LayerBuild>(LayerBuild::kNodeName);
}

inline NodeBuildButton* buildButton(SceneHome& home) {
    return home.getChildByName<NodeBuildButton>(NodeBuildButton::kNodeName);
}

/// Whether a build-area panel (bottom, style or top) stands shown: its timeline moves its inner
/// node in and out.
inline bool panelShown(engine::Node* panel, int innerEntry = LayerBuild::kPanelInnerEntry) {
    engine::Node* inner = childByEntry(panel, innerEntry);
    return inner && inner->isVisible();
}

/// Taps the home build button and then the build area's build button: the select popup.
inline LayerBuildSelect* openSelect(GameHarness& h, SceneHome& home) {
    NodeBuildButton* button = buildButton(home);
    if (!button || !h.tap(button->getButton())) {
        return nullptr;
    }
    h.stepSeconds(0.7);
    LayerBuild* build = buildLayer(home);
    if (!build || !h.tap(build->getBuildButton())) {
        return nullptr;
    }
    h.stepSeconds(0.4);
    return home.getChildByName<LayerBuildSelect>(LayerBuildSelect::kNodeName);
}

/// Buys the offer in slot and waits for the star fly and the style panel.
inline bool buySlot(GameHarness& h, SceneHome& home, int slot) {
    LayerBuildSelect* select = openSelect(h, home);
    if (!select || !h.tap(select->getBuildButton(slot))) {
        return false;
    }
    h.stepSeconds(3.0);
    return true;
}

} // namespace buildarea
