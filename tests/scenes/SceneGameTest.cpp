/*
 * Runs the level scene and checks what it builds, which statics it clears, and how it answers
 * notices, bought coin packs and watched videos. Most tests store a level, let the director run a
 * new scene for it, step the harness clock and then read the scene's children, the store or the
 * notification centre. The quit flags, the video request and the board instance are statics
 * outside the scene, so the order in which a test sets them, creates the scene and steps time
 * matters.
 */
#include "scenes/SceneGame.h"

#include "board/LayerLose.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerQuitLevel.h"
#include "board/LayerQuitLevelOffer.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

// Only direct children are looked at; a watcher deeper in the tree is not counted.
int countWatchers(engine::Node* scene) {
    int watchers = 0;
    for (const auto& child : scene->getChildren()) {
        watchers += dynamic_cast<RewardedVideoWatcher*>(child.get()) != nullptr;
    }
    return watchers;
}

template <class T> int countChildren(engine::Node* scene) {
    int count = 0;
    for (const auto& child : scene->getChildren()) {
        count += dynamic_cast<T*>(child.get()) != nullptr;
    }
    return count;
}

class SceneGameTest : public ::testing::Test {
protected:
    // The level goes into the store before createScene, which takes no argument. The cast is
    // unchecked and relies on the scene just started being the running one. The pointer is
    // borrowed: it is good only while that scene lives.
    SceneGame* runLevel(int level) {
        LevelDataManager::setLevel(level);
        engine::Director::getInstance().runWithScene(SceneGame::createScene());
        return static_cast<SceneGame*>(h.runningScene());
    }

    // GoogleTest builds a new fixture for each test, so each test gets its own harness.
    GameHarness h{noScene()};
};

// The cases fit level / 7 % 12 in whole numbers: 83 / 7 is 11, 84 / 7 is 12 and wraps to 0, and
// 1760 / 7 is 251, which leaves 11.
TEST(SceneGameBackgroundTest, ThePictureChangesEverySevenLevelsThroughTwelve) {
    const std::pair<int, int> cases[] = {{1, 0},  {6, 0},   {7, 1},  {13, 1},
                                         {14, 2}, {83, 11}, {84, 0}, {1760, 11}};
    for (const auto& [level, picture] : cases) {
        EXPECT_EQ(SceneGame::backgroundIndex(level), picture) << level;
    }
}

TEST_F(SceneGameTest, BuildsTheBackgroundTheBoardAndTwoWatchers) {
    // Level 83 has picture 11, hence the file name looked for below.
    SceneGame* scene = runLevel(83);
    bool background = false;
    for (const auto& child : scene->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->getSpriteFrameName() == "translate/activate11.jpg") {
            background = true;
            EXPECT_EQ(sprite->getAnchorPoint(), (engine::Vec2{0.5f, 1.0f}));
            EXPECT_EQ(sprite->getColor(), (engine::Color3B{128, 128, 128}));
        }
    }
    EXPECT_TRUE(background);
    ASSERT_NE(scene->getBoard(), nullptr);
    EXPECT_EQ(LayerMahjongBoard::instance.lock().get(), scene->getBoard());
    EXPECT_EQ(countWatchers(scene), 2);
    // rfind with position 0 matches only at the start, so this fails for a missing resource under
    // translate/ and lets others pass.
    for (const std::string& missing : h.missingResources()) {
        EXPECT_NE(missing.rfind("translate/", 0), 0u) << missing;
    }
}

TEST_F(SceneGameTest, EachLevelSceneClearsTheQuitFlags) {
    // The second pass shows that the flags are cleared at each creation, not just at the first.
    for (int entry = 0; entry < 2; ++entry) {
        LayerQuitLevelOffer::hasShowAdd3 = true;
        LayerQuitLevel::hasPlayed = true;
        auto scene = SceneGame::createScene();
        EXPECT_FALSE(LayerQuitLevelOffer::hasShowAdd3);
        EXPECT_FALSE(LayerQuitLevel::hasPlayed);
    }
}

TEST_F(SceneGameTest, TwoCoinPacksBoughtInALevelBothArriveWithinASecond) {
    SceneGame* scene = runLevel(40);
    setStoredInt(LayerCoinStore::counterKey(2), 1);
    setStoredInt(LayerCoinStore::counterKey(5), 1);
    setStoredInt(LayerCoinStore::counterKey(21), 1);
    h.stepSeconds(1.0);
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(2)), 0);
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(5)), 0);
    // Any other product comes with the base's pass.
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(21)), 0);
    // Three purchases but two popups: product 21 is used up without one. Product n pays
    // coinsCount[n - 1], so products 2 and 5 pay entries 1 and 4.
    EXPECT_EQ(countChildren<LayerMessagePopup>(scene), 2);
    EXPECT_EQ(h.storedInt("goldCount", ItemCoins::kDefaultCoins),
              ItemCoins::kDefaultCoins + LayerCoinStore::coinsCount[1] +
                  LayerCoinStore::coinsCount[4]);
}

TEST_F(SceneGameTest, TheLevelsOwnPassLeavesAnOpenStoresTotalAlone) {
    SceneGame* scene = runLevel(40);
    LayerCoinStore* store = LayerCoinStore::open(scene);
    auto* total = dynamic_cast<engine::Text*>(
        store->getRoot()->findPath("panel/content/btn_coin_store/Text"));
    ASSERT_NE(total, nullptr);
    setStoredInt(LayerCoinStore::counterKey(1), 1);
    scene->deliverPendingPurchases();
    // The counter at 0 shows that the pack was delivered, while the open store's label stays as it
    // was.
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(1)), 0);
    EXPECT_EQ(total->getString(), "5,000");
}

TEST_F(SceneGameTest, TheCoinStoreNoticeOpensOneStore) {
    SceneGame* scene = runLevel(40);
    engine::NotificationCenter::getInstance().post("show_coins_store");
    EXPECT_EQ(countChildren<LayerCoinStore>(scene), 1);
    auto* store = scene->getChildByName(getEncString(LayerCoinStore::kNodeNameEntry));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getLocalZOrder(), 1);
}

TEST_F(SceneGameTest, AWatchedVideoClosesTheQuitOfferOnlyForItsOwnRequests) {
    const std::pair<VideoRequestType, bool> cases[] = {
        {VideoRequestType::FreeCoins, false},       {VideoRequestType::JackpotFreeDrop, false},
        {VideoRequestType::QuitOfferVariant, true}, {VideoRequestType::QuitOffer, true},
        {VideoRequestType::PreLevelBooster, false}, {VideoRequestType::Unused, false},
        {VideoRequestType::CoinsVideo, false},
    };
    SceneGame* scene = runLevel(40);
    for (const auto& [request, closes] : cases) {
        SCOPED_TRACE(static_cast<int>(request));
        auto offer = std::make_shared<LayerQuitLevelOffer>();
        scene->addChild(offer, 0, getEncString(2626));
        RewardedVideoWatcher::pendingRequest = request;
        RewardedVideoWatcher::videoWatched = true;
        h.stepSeconds(1.0);
        // Both watchers tick; the first clears the flag, so the notice comes once.
        EXPECT_FALSE(RewardedVideoWatcher::videoWatched.load());
        // Read before the offer is removed; the shared pointer keeps the node alive through the
        // closing.
        EXPECT_EQ(offer->isClosing(), closes);
        offer->removeFromParent();
    }
    // Without an offer nothing happens.
    RewardedVideoWatcher::pendingRequest = VideoRequestType::QuitOffer;
    RewardedVideoWatcher::videoWatched = true;
    h.stepSeconds(1.0);
    // The request is a static, so it is put back to Unused rather than left for a later scene.
    RewardedVideoWatcher::pendingRequest = VideoRequestType::Unused;
}

TEST_F(SceneGameTest, ShowLoseAddsTheLosePopup) {
    SceneGame* scene = runLevel(40);
    engine::NotificationCenter::getInstance().post("show_lose");
    engine::Node* lose = scene->getChildByName(LayerLose::kNodeName);
    ASSERT_NE(lose, nullptr);
    EXPECT_NE(dynamic_cast<LayerLose*>(lose), nullptr);
    EXPECT_EQ(lose->getLocalZOrder(), 0);
}

TEST_F(SceneGameTest, GoToLevelFadesToANewHomeSceneThatStartsTheEvents) {
    runLevel(40);
    auto& director = engine::Director::getInstance();
    engine::NotificationCenter::getInstance().post("go_to_level");
    h.stepFrames(1);
    EXPECT_TRUE(director.isInTransition());
    // During the fade the running scene is already the new home.
    EXPECT_EQ(h.runningScene()->getName(), "SceneHome");
    EXPECT_GT(h.storedString("activities_valid").size(), 0u);

    h.stepSeconds(0.6);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(h.runningScene()->getName(), "SceneHome");
    // The weak pointer is empty only once nothing owns the old board any more.
    EXPECT_EQ(LayerMahjongBoard::instance.lock(), nullptr);
    // The old level scene has gone with its observers.
    EXPECT_EQ(engine::NotificationCenter::getInstance().observerCount("go_to_level"), 0u);
    EXPECT_EQ(engine::NotificationCenter::getInstance().observerCount("show_lose"), 0u);
}

} // namespace
