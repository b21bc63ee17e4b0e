#pragma once

// What the journey's screen tests share: a home scene with the board open on a stored state,
// lookups of layout nodes by name, and rand() seeded for a chosen draw.

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Widgets.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "tools/JourneyBoard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace journey_test {

/// The first node of this name under at, depth first.
inline engine::Node* named(engine::Node* at, const std::string& name) {
    if (!at) {
        return nullptr;
    }
    for (const auto& child : at->getChildren()) {
        if (child->getName() == name) {
            return child.get();
        }
        if (engine::Node* deeper = named(child.get(), name)) {
            return deeper;
        }
    }
    return nullptr;
}

inline std::string textOf(engine::Node* at, const std::string& name) {
    auto* text = dynamic_cast<engine::Text*>(named(at, name));
    return text ? text->getString() : "<none>";
}

/// Seeds rand() so that its next draw answers accept.
inline void seedFor(const std::function<bool(int)>& accept) {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (accept(std::rand())) {
            std::srand(seed);
            return;
        }
    }
}

inline void seedForFace(int face) {
    seedFor([face](int r) { return r % kJourneyFaceCount == face; });
}

/// Puts a board of this map in front of the built one.
inline void useBoard(GameHarness& h, const std::string& map) {
    std::vector<int> types;
    std::string error;
    ASSERT_TRUE(tools::parseJourneyMap(map, types, error)) << error;
    const std::string dir = h.tempDir() + "/journey_fixture";
    std::filesystem::create_directories(dir + "/lead/journey");
    ASSERT_TRUE(engine::FileUtils::writeString(dir + "/lead/journey/journey_board.csb",
                                               tools::journeyBoardLayout(types)));
    const std::string built = engine::FileUtils::resourceRoot();
    engine::FileUtils::setResourceRoot(dir);
    engine::FileUtils::addSearchPath(built);
}

/// A journey state of 32 fields with a far task of kind MoveSteps.
inline std::vector<int> journeyState(int dice, int position, int guideStep = 6) {
    std::vector<int> configs(kJourneyConfigCount, 0);
    configs[kJourneyDice] = dice;
    configs[kJourneyLastFace] = 7;
    configs[kJourneyGuideStep] = guideStep;
    configs[kJourneyPosition] = position;
    configs[kJourneyTaskEnd] = nowSeconds() + 50000;
    configs[kJourneyTaskTarget] = 500;
    configs[kJourneyTaskPopupGuideStep] = 1;
    configs[kJourneyBalloonGuideStep] = 1;
    return configs;
}

inline void storeJourney(const std::vector<int>& configs) {
    ::saveConfigs(LayerAsiaJourney::kConfigKey, configs);
    LayerAsiaJourney::loadConfigs();
}

inline GameHarness::Options noScene() {
    GameHarness::Options o;
    o.runEmptyScene = false;
    return o;
}

/// A home scene entered at start (its arrival queue quiet) with the board opened by number.
struct JourneyHome {
    GameHarness h{noScene()};
    std::shared_ptr<SceneHome> home;
    LayerAsiaJourney* board = nullptr;

    /// The board on journeyState(dice, position), changed by tweak once the harness's clock runs.
    JourneyHome(int dice, int position,
                const std::function<void(std::vector<int>&)>& tweak = nullptr,
                const std::string& map = {}) {
        if (!map.empty()) {
            useBoard(h, map);
        }
        LayerDailyReward::hasShow = true;
        SceneHome::fromType = kEnterFromStart;
        home = SceneHome::createScene();
        engine::Director::getInstance().runWithScene(home);
        h.stepSeconds(1.0);
        std::vector<int> configs = journeyState(dice, position);
        if (tweak) {
            tweak(configs);
        }
        storeJourney(configs);
        SceneHome::requestLayer(kLayerAsiaJourney);
        board = dynamic_cast<LayerAsiaJourney*>(home->getChildByName("LayerAsiaJourney"));
        h.stepSeconds(1.0);
    }
    engine::Node* child(const std::string& name) const { return home->getChildByName(name); }
    void expectNoMissingResources() const {
        for (const auto& missing : h.missingResources()) {
            ADD_FAILURE() << missing;
        }
    }
};

} // namespace journey_test
