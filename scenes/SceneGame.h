#pragma once

#include "engine/Node.h"

#include <memory>

// The level scene.
class SceneGame : public engine::Scene {
public:
    static std::shared_ptr<SceneGame> createScene();
    bool init();

private:
    void onGoToLevel();
};
