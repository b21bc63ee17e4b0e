/*
 * Opens the level start popup in a simulated scene and checks what it shows, which boosters it
 * marks as chosen and which scene follows a tap. The choice, the roulette result, the video flags
 * and the home scene's entry type are statics that outlive a popup, so the fixture resets them
 * around its tests. Controls are found by string-table entries, and the clock must be stepped
 * before timers, closing and scene changes take effect. The two plain TEST cases build a new
 * harness per table row instead.
 */
#include "board/LayerPlayLevel.h"

#include "support/GameHarness.h"

#include "board/LayerLivesRefill.h"
#include "board/LevelPopupTestSupport.h"
#include "engine/Node.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "scenes/LayerGuide.h"
#include "scenes/LayerLives.h"
#include "scenes/SceneHome.h"

#include <gtest/gtest.h>

namespace {

class LayerPlayLevelTest : public ::testing::Test {
protected:
    // These are static members, so a value left by an earlier test in the same process would carry
    // over. The choice and the roulette result are reset in TearDown instead.
    void SetUp() override {
        loadLocalization();
        installNativeCallbacks();
        RewardedVideoWatcher::videoReady = false;
        RewardedVideoWatcher::videoWatched = false;
        RewardedVideoWatcher::pendingRequest = VideoRequestType::Unused;
        SceneHome::fromType = kEnterFromStart;
    }
    void TearDown() override {
        RewardedVideoWatcher::videoReady = false;
        LayerPlayLevel::isSelect = {};
        LayerPlayLevel::videoFinalBooster = -1;
    }

    // Sets the level before the popup is created, then hands the popup to the running scene. The
    // returned raw pointer is good only while the scene holds the popup, so it must not be used
    // after removeFromParent or a finished close.
    LayerPlayLevel* open(int level) {
        LevelDataManager::setLevel(level);
        auto popup = LayerPlayLevel::create();
        h.runningScene()->addChild(popup, 0, getEncString(2732));
        return popup.get();
    }

    // Walks entries 1 and 437 below the popup's root and then the given ones. A missing name
    // anywhere on the way gives null, so callers that dereference the result rely on the node
    // being there.
    static engine::Node* control(LayerPlayLevel* popup, std::initializer_list<int> entries) {
        return entryPath(entryPath(popup->getRoot(), {1, 437}), entries);
    }

    std::string runningSceneName() const { return h.runningScene()->getName(); }

    GameHarness h;
};

TEST_F(LayerPlayLevelTest, TheVideoPanelShowsFromLevel101WithAVideoReady) {
    struct Case {
        int level;
        bool ready, panel;
    };
    // Both conditions are needed: level 100 fails with a video ready, level 150 fails without one,
    // and 101 is the first level that passes. Nodes 2215 and 2019 take turns, so exactly one of
    // them is visible in each row.
    for (const Case c : {Case{100, true, false}, Case{101, true, true}, Case{150, false, false}}) {
        RewardedVideoWatcher::videoReady = c.ready;
        LayerPlayLevel* popup = open(c.level);
        EXPECT_EQ(control(popup, {2215})->isVisible(), c.panel) << c.level;
        EXPECT_EQ(control(popup, {2019})->isVisible(), !c.panel) << c.level;
        EXPECT_EQ(textOf(control(popup, {300})), getStringById(38) + " " + std::to_string(c.level));
        // Without this the next round would add a second popup under the same name to the same
        // scene.
        popup->removeFromParent();
    }
}

TEST_F(LayerPlayLevelTest, OpeningClearsTheChoiceAndARunningUnlimitedTimerChoosesItsBooster) {
    // A stale choice with every slot set, as an earlier popup could leave it; opening has to clear
    // it before the timer gets a say.
    LayerPlayLevel::isSelect = {true, true, true, true};
    LayerPlayLevel* popup = open(30);
    EXPECT_EQ(LayerPlayLevel::isSelect, (std::array<bool, 4>{}));
    EXPECT_EQ(LayerPlayLevel::videoFinalBooster, -1);
    engine::Node* banner = entryPath(popup->getRoot(), {2224});
    EXPECT_FALSE(banner->isVisible());

    ItemManager::addUnlimitedTime(GameItem::UnlimitedRocketTiles, 600);
    // One second is one tick of the popup: it selects the booster, shows the banner and counts 600
    // down to 599.
    h.stepSeconds(1.0);
    EXPECT_EQ(LayerPlayLevel::isSelect, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_TRUE(banner->isVisible());
    engine::Node* panel = entryPath(banner, {2225});
    EXPECT_EQ(textOf(entryPath(panel, {358})), formatHms(599));
    // Icons are numbered from 1 but isSelect from 0, so the rocket booster at index 2 belongs to
    // icon 3.
    for (int icon = 1; icon <= 4; ++icon) {
        EXPECT_EQ(panel->getChildByName(getEncString(1772) + std::to_string(icon))->isVisible(),
                  icon == 3);
    }
    LayerPlayLevel::isSelect[2] = false; // the player switches the slot off
    h.stepSeconds(1.0);
    EXPECT_TRUE(LayerPlayLevel::isSelect[2]) << "the timer chooses it again every second";
}

TEST_F(LayerPlayLevelTest, TapsOnTheSlotsChooseTheOwnedBoostersForTheLevel) {
    // Slots follow the order of the GameItem values from Lightning on, so slot 2 stands for
    // Lightning + 2. One of each is granted before the popup opens, so that every slot has
    // something to choose.
    for (int slot = 0; slot < 4; ++slot) {
        ItemManager::addItemCount(
            static_cast<GameItem>(static_cast<int>(GameItem::Lightning) + slot), 1);
    }
    LayerPlayLevel* popup = open(30);
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_TRUE(h.tap(popup->getSlotButton(slot))) << slot;
    }
    EXPECT_EQ(LayerPlayLevel::isSelect, (std::array<bool, 4>{true, true, true, true}));
    // A second tap on a chosen slot takes the choice back and leaves the other three as they were.
    h.tap(popup->getSlotButton(1)); // the player changes their mind
    EXPECT_EQ(LayerPlayLevel::isSelect, (std::array<bool, 4>{true, false, true, true}));
}

TEST(LayerPlayLevelLivesTest, PlayStartsTheLevelOnlyWithLives) {
    struct Case {
        int lives;
        bool unlimited, starts;
    };
    // Only the row with no lives and no unlimited time is refused. Unlimited time lets a player
    // with 0 lives start, and a single life is enough without it.
    for (const Case c : {Case{0, false, false}, Case{0, true, true}, Case{1, false, true}}) {
        GameHarness local;
        loadLocalization();
        LevelDataManager::setLevel(30);
        LayerLives::setLives(c.lives);
        if (c.unlimited) {
            LayerLives::addUnlimitedTime(600);
            // Sets the count once more after the grant, so the row's number of lives holds
            // whatever the grant does to it.
            LayerLives::setLives(c.lives);
        }
        auto popup = LayerPlayLevel::create();
        local.runningScene()->addChild(popup, 0, getEncString(2732));
        engine::Node* scene = local.runningScene();
        local.tap(entryPath(popup->getRoot(), {1, 437, 2019}));
        local.stepSeconds(0.1);
        EXPECT_EQ(scene->getChildByName(LayerLivesRefill::kNodeName) != nullptr, !c.starts)
            << c.lives << c.unlimited;
        EXPECT_EQ(local.runningScene()->getName() == "SceneGame", c.starts) << c.lives;
        EXPECT_EQ(LayerLives::getLives(), c.lives) << "starting takes no life";
    }
}

// Follows one free booster from the video button to the game scene. The tap records the request
// and asks the platform for a video; the finished video reaches the popup through the watcher's
// tick, which opens the roulette overlay. After finishVideo the test looks at 1.0 s (overlay up),
// 2.4 s (no result yet), 3.4 s (result fixed, scene unchanged) and 4.9 s (game scene running).
TEST_F(LayerPlayLevelTest, TheVideoRouletteEndsOnAFreeBoosterAndStartsTheLevel) {
    RewardedVideoWatcher::videoReady = true;
    // The watcher has to be in the scene, because its tick turns the finished video into the
    // notice the popup waits for.
    h.runningScene()->addChild(RewardedVideoWatcher::create());
    LayerPlayLevel* popup = open(120);
    engine::Node* videoButton = control(popup, {2215, 2217});
    ASSERT_TRUE(h.tap(videoButton));
    EXPECT_EQ(RewardedVideoWatcher::pendingRequest, VideoRequestType::PreLevelBooster);
    EXPECT_EQ(h.messages().back(), kMessageRewardedVideo);

    h.java().finishVideo();
    h.stepSeconds(1.0); // the watcher's tick posts the notice
    engine::Node* overlay = popup->getChildByName(LayerPlayLevel::kRouletteName);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(control(popup, {2215})->isVisible());
    EXPECT_TRUE(control(popup, {2019})->isVisible());
    auto* picture = dynamic_cast<engine::Sprite*>(entryPath(overlay, {1, 437, 97}));
    ASSERT_NE(picture, nullptr);

    // A second video report while it runs starts nothing more.
    h.java().finishVideo();
    h.stepSeconds(1.4);
    EXPECT_EQ(LayerPlayLevel::videoFinalBooster, -1) << "still turning";
    h.stepSeconds(1.0);
    const int won = LayerPlayLevel::videoFinalBooster;
    EXPECT_GE(won, 3);
    EXPECT_LE(won, 6);
    // The stored result, the popup's frame counter and the picture on screen must agree, or the
    // player would get another booster than the one shown. Kinds start at 3 and frames at 0: a win
    // of 5 is frame 2, whose picture ends in 103.png.
    EXPECT_EQ(static_cast<int>(LayerPlayLevel::boosterOfFrame(popup->getFrameCounter())), won);
    EXPECT_EQ(picture->getSpriteFrameName(), LayerPlayLevel::pictureOfFrame(won - 3));
    EXPECT_NE(runningSceneName(), "SceneGame");
    h.stepSeconds(1.5);
    EXPECT_EQ(runningSceneName(), "SceneGame") << "about 3.7 s after the video";
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(LayerPlayLevelTest, AVideoOfAnotherRequestStartsNoRoulette) {
    LayerPlayLevel* popup = open(120);
    RewardedVideoWatcher::pendingRequest = VideoRequestType::FreeCoins;
    // Posts the notice directly, without a watcher, so that the pending request type alone
    // decides. A video watched for coins must not open the roulette.
    engine::NotificationCenter::getInstance().post(RewardedVideoWatcher::kWatchedNotice);
    EXPECT_EQ(popup->getChildByName(LayerPlayLevel::kRouletteName), nullptr);
}

TEST_F(LayerPlayLevelTest, ClosingGoesHomeOnlyFromTheLosePopupsRetry) {
    // The order matters: the round with true leaves fromType at kEnterFromLevelLeft, and the round
    // with false expects the start value from SetUp.
    for (const bool returnHome : {false, true}) {
        NoticeRecorder notices{"go_to_level", "show_3d_dice"};
        LayerPlayLevel* popup = open(30);
        popup->setReturnHome(returnHome);
        h.tap(control(popup, {213}));
        EXPECT_EQ(notices.count("go_to_level"), returnHome ? 1 : 0);
        EXPECT_EQ(SceneHome::fromType, returnHome ? kEnterFromLevelLeft : kEnterFromStart);
        EXPECT_EQ(notices.count("show_3d_dice"), 0);
        // The go_to_level notice comes with the tap itself, while show_3d_dice waits until the
        // popup has closed, which is done within 0.4 s.
        h.stepSeconds(0.4);
        EXPECT_EQ(notices.count("show_3d_dice"), 1);
        EXPECT_EQ(h.runningScene()->getChildByName(getEncString(2732)), nullptr);
    }
}

TEST(LayerPlayLevelGuideTest, TheBoosterGuideIsTriedOnTheUnlockLevelOfItsKind) {
    struct Case {
        int level;
        const char* key; // the guide's flag of the kind unlocked on that level, or none
    };
    // Level 11 unlocks kind 3, level 12 kind 4 and level 18 kind 6; level 13 unlocks none, so no
    // flag may be set there.
    for (const Case c : {Case{11, "booster_guide3"}, Case{12, "booster_guide4"},
                         Case{18, "booster_guide6"}, Case{13, nullptr}}) {
        GameHarness local;
        loadLocalization();
        LevelDataManager::setLevel(c.level);
        auto guide = LayerGuide::create();
        local.runningScene()->addChild(guide, 1);
        auto popup = LayerPlayLevel::create();
        popup->setGuideLayer(guide);
        local.runningScene()->addChild(popup, 0, getEncString(2732));
        // The guide is tried with a delay: no flag is stored after 0.2 s, and the matching one is
        // there after 0.5 s.
        local.stepSeconds(0.2);
        for (int kind = 3; kind <= 6; ++kind) {
            EXPECT_EQ(local.storedInt("booster_guide" + std::to_string(kind)), 0) << "not yet";
        }
        local.stepSeconds(0.3);
        for (int kind = 3; kind <= 6; ++kind) {
            const std::string key = "booster_guide" + std::to_string(kind);
            // The test for a null key comes first, so the string comparison is skipped on the
            // level without a guide and 0 is expected for every kind.
            EXPECT_EQ(local.storedInt(key), c.key && key == c.key ? 1 : 0) << c.level << key;
        }
    }
}

TEST_F(LayerPlayLevelTest, TheRoulettePicturesStepThroughTheFourBoosters) {
    // The counter wraps around in steps of four, also below zero: 7 lands on the same booster as
    // 3, and -1 on the last one, kind 6, where a bare % would give a negative index. Picture
    // numbers run from 101 for kind 3 to 104 for kind 6.
    const std::pair<int, int> cases[] = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 3}, {7, 6}, {-1, 6}};
    for (auto [counter, kind] : cases) {
        EXPECT_EQ(static_cast<int>(LayerPlayLevel::boosterOfFrame(counter)), kind) << counter;
        EXPECT_EQ(LayerPlayLevel::pictureOfFrame(counter),
                  "pumpkin/bitwise/booster_item_10" + std::to_string(kind - 2) + ".png");
    }
}

} // namespace
