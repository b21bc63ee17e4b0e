#include "scenes/SceneGame.h"

#include "board/LayerMahjongBoard.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "foundation/JavaBridge.h"
#include "scenes/SceneHome.h"

namespace {
constexpr float kSceneFadeSeconds = 0.6f;
} // namespace

std::shared_ptr<SceneGame> SceneGame::createScene() {
    auto scene = std::make_shared<SceneGame>();
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

bool SceneGame::init() {
    setName("SceneGame");
    if (auto board = LayerMahjongBoard::create()) {
        addChild(board);
    }
    addChild(RewardedVideoWatcher::create());
    engine::NotificationCenter::getInstance().addObserver(this, "go_to_level",
                                                          [this] { onGoToLevel(); });
    return true;
}

void SceneGame::onGoToLevel() {
    engine::Director::getInstance().replaceScene(SceneHome::createScene(), kSceneFadeSeconds);
}
