#pragma once

// What the wheel's and the magical sale's screen tests share: a harness without its empty scene,
// a scene that delivers what the desktop Java part sells at once, and the popups' panels.

#include "engine/Director.h"
#include "foundation/JavaBridge.h"
#include "foundation/PopupBase.h"
#include "scenes/SceneBase.h"
#include "support/GameHarness.h"

#include <memory>

inline GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

/// Runs a scene with the purchase delivery; every purchase the game asks for completes.
inline std::shared_ptr<SceneBase> runPurchaseScene(GameHarness& h) {
    installNativeCallbacks();
    auto policy = h.java().policy();
    policy.autoCompletePurchases = true;
    h.java().setPolicy(policy);
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().runWithScene(scene);
    return scene;
}

inline engine::Node* panelOf(PopupBase* popup) {
    return popup->getRoot()->getChildByName("panel");
}
