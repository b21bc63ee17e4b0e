#pragma once

#include "engine/Node.h"

#include <memory>

// How the home scene was entered.
enum EnterLevelFromType : int {
    kEnterFromStart = 0,
    kEnterFromLevelWon = 1,
    kEnterFromLevelLeft = 2, // quit or lost
    kEnterFromOtherScene = 3,
};

class SceneHome : public engine::Scene {
public:
    static std::shared_ptr<SceneHome> createScene();
    bool init();

    static EnterLevelFromType fromType;
};
