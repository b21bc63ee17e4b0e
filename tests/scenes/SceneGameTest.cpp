#include "scenes/SceneGame.h"

#include "board/LayerMahjongBoard.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

bool hasWatcher(engine::Node* scene) {
    for (const auto& child : scene->getChildren()) {
        if (dynamic_cast<RewardedVideoWatcher*>(child.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

TEST(SceneGameTest, GoToLevelFadesToANewHomeSceneThatStartsTheEvents) {
    GameHarness h(noScene());
    LevelDataManager::setLevel(40);
    auto& director = engine::Director::getInstance();
    director.runWithScene(SceneGame::createScene());
    ASSERT_TRUE(hasWatcher(h.runningScene()));
    {
        auto board = LayerMahjongBoard::instance.lock();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getParent(), h.runningScene());
    }

    engine::NotificationCenter::getInstance().post("go_to_level");
    h.stepFrames(1);
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(h.runningScene()->getName(), "SceneHome");
    EXPECT_TRUE(hasWatcher(h.runningScene()));
    EXPECT_GT(h.storedString("activities_valid").size(), 0u);

    h.stepSeconds(0.6);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(h.runningScene()->getName(), "SceneHome");
    EXPECT_EQ(LayerMahjongBoard::instance.lock(), nullptr);
    // The old level scene has gone with its observer.
    EXPECT_EQ(engine::NotificationCenter::getInstance().observerCount("go_to_level"), 0u);
}

} // namespace
