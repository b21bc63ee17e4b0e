#include "scenes/SceneHome.h"

#include "foundation/ActivityManager.h"
#include "foundation/JavaBridge.h"

EnterLevelFromType SceneHome::fromType = kEnterFromStart;

std::shared_ptr<SceneHome> SceneHome::createScene() {
    auto scene = std::make_shared<SceneHome>();
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

bool SceneHome::init() {
    setName("SceneHome");
    // The events' icons, built with the home widgets, read what this pass started.
    ActivityManager::init();
    addChild(RewardedVideoWatcher::create());
    return true;
}
