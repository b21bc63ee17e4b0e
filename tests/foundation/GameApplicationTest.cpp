/*
 * Launches the game application on a harness without a scene and checks what a start leaves
 * behind: store entries, analytics events, the view, search folders and the first scene. The store
 * lasts from launch to launch within one harness, which is how the tests play a first run, a later
 * run and a one-time migration. The hasRun entry tells these apart, so removing it makes the next
 * launch a first run again. Device answers come from the harness's Java side, where value 1 is the
 * screen kind and value 3 the language. Events pile up in a record that tests clear before the
 * launch they want to examine.
 */
#include "foundation/GameApplication.h"

#include "board/BoardRules.h"
#include "board/LayerLevelWin.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// With the harness's empty scene switched off, a scene found after a launch is one that the launch
// chose.
GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

class GameApplicationTest : public ::testing::Test {
protected:
    // The application lives only for this call, and its destructor pauses the audio. ASSERT_TRUE
    // leaves this helper alone, so after a failed launch the calling test still goes on.
    void launch() {
        GameApplication app;
        app.initGLContextAttrs();
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    // Keeps the order of the record, which the comparisons with whole lists rely on.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : h.events()) {
            names.push_back(e.name);
        }
        return names;
    }
    // Returns the first match, so an older event of the same name hides a newer one unless the
    // record was cleared. The text (none) makes a missing event fail with a readable message.
    std::string eventValue(const std::string& name) const {
        for (const auto& e : h.events()) {
            if (e.name == name) {
                return e.value;
            }
        }
        return "(none)";
    }
    // An install that ran before, first started `secondsAgo` ago.
    void installedBefore(int secondsAgo, int version = 100) {
        // hasRun keeps the launch off the first-run path, and the default version of 100 keeps it
        // out of the coin migration. A negative secondsAgo puts the first start in the future.
        h.store().setBool("hasRun", true);
        h.store().setInt("versions", version);
        h.store().setInt("start_time", nowSeconds() - secondsAgo);
    }
    std::string sceneName() const {
        return h.runningScene() != nullptr ? h.runningScene()->getName() : "(none)";
    }

    GameHarness h{noScene()};
};

TEST_F(GameApplicationTest, FirstRunAgainstSecondRun) {
    launch();
    EXPECT_EQ(h.storedInt("start_times"), 1);
    EXPECT_TRUE(h.store().getBool("hasRun"));
    EXPECT_EQ(h.storedInt("versions"), 100);
    EXPECT_EQ(h.storedInt("start_time"), nowSeconds());
    EXPECT_EQ(h.storedInt("a_test_bubble"), 1);
    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{"a_game_install", "a_test_bubble", "a_game_start"}));
    EXPECT_EQ(eventValue("a_game_install"), "lang@0#screen0");
    EXPECT_EQ(eventValue("a_test_bubble"), "1");
    // The event carries the number of starts before this one: the store already says 1 while the
    // event says 000, and on the second launch it is 2 against 001.
    EXPECT_EQ(eventValue("a_game_start"),
              "start_times@000#enter_days@000#enter_mons@00#max_level@0001#lang@0#ver@100");

    EXPECT_EQ(LayerLevelWin::lastWinTime, 0);
    // The static lastWinTime is filled from the store during launch, so a value stored now must
    // show up only after the next one.
    h.store().setInt("last_win_time", 777);
    const int firstStart = h.storedInt("start_time");
    h.java().clearRecord();
    // Five hours later is still day 0, so enter_days stays 000 while the number of starts moves
    // on.
    h.advanceClock(3600 * 5);
    launch();
    EXPECT_EQ(h.storedInt("start_times"), 2);
    EXPECT_EQ(LayerLevelWin::lastWinTime, 777);
    EXPECT_EQ(h.storedInt("start_time"), firstStart);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"a_game_start"}));
    EXPECT_EQ(eventValue("a_game_start"),
              "start_times@001#enter_days@000#enter_mons@00#max_level@0001#lang@0#ver@100");
}

TEST_F(GameApplicationTest, AbGroupFollowsTheMinute) {
    struct Case {
        int minute;
        int group;
    };
    // Even minutes give group 1 and odd minutes group 2.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{58, 1}, Case{59, 2}}) {
        SCOPED_TRACE(c.minute);
        // The group is drawn on a first run, so the marker has to go before each case.
        h.store().remove("hasRun");
        h.java().clearRecord();
        h.setDateTime(2027, 1, 4, 10, c.minute, 30);
        launch();
        EXPECT_EQ(h.storedInt("a_test_bubble"), c.group);
        EXPECT_EQ(eventValue("a_test_bubble"), std::to_string(c.group));
    }
}

TEST_F(GameApplicationTest, AnalyticsWindow) {
    struct Case {
        int secondsSinceFirst;
        std::vector<std::string> events;
        const char* days;
    };
    const std::vector<std::string> start = {"a_game_start"};
    const std::vector<std::string> day2 = {"a_game_start", "a_game_day2"};
    const std::vector<std::string> day7 = {"a_game_start", "a_game_day7"};
    // Events are sent while the time since the first start lies above -86400 s and below 31622400
    // s, which is 366 days. Days are cut toward zero, so -86399 s still gives 000. Day 1 adds
    // a_game_day2 and day 6 adds a_game_day7: 518400 / 86400 = 6, while 518399 s is still day 5.
    const Case cases[] = {
        {-86400, {}, ""},       {-86399, start, "000"},   {86399, start, "000"},
        {86400, day2, "001"},   {172799, day2, "001"},    {172800, start, "002"},
        {518399, start, "005"}, {518400, day7, "006"},    {604799, day7, "006"},
        {604800, start, "007"}, {31622399, start, "365"}, {31622400, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsSinceFirst);
        installedBefore(c.secondsSinceFirst);
        h.java().clearRecord();
        launch();
        EXPECT_EQ(eventNames(), c.events);
        // Outside the window there is no start event whose text could be searched.
        if (!c.events.empty()) {
            EXPECT_NE(eventValue("a_game_start").find(std::string("#enter_days@") + c.days),
                      std::string::npos)
                << eventValue("a_game_start");
        }
        // A day event repeats the text of the start event, so both must be built from the same
        // values.
        for (const std::string& name : c.events) {
            EXPECT_EQ(eventValue(name), eventValue("a_game_start"));
        }
    }
    // Fills each field with a value of its own: 65 days give 65 / 30 = 2 months, the 41 stored
    // starts are reported before this launch is added, and the language is the device's answer of
    // 7.
    installedBefore(86400 * 65);
    h.store().setInt("start_times", 41);
    LevelDataManager::setLevel(123);
    h.java().setValue(3, 7);
    h.java().clearRecord();
    launch();
    EXPECT_EQ(eventValue("a_game_start"),
              "start_times@041#enter_days@065#enter_mons@02#max_level@0123#lang@7#ver@100");
}

// A plain TEST, because each case builds its own harness and the fixture would hold another one
// beside it.
TEST(GameApplicationLaunch, ScreenKinds) {
    struct Case {
        int kind; // -1: the query fails
        float designHeight;
        bool tall;
    };
    // Kind 2 counts as tall and yet keeps a height of 1280, so neither the height nor isTallScreen
    // can be derived from the other.
    const Case cases[] = {{1, 1440, true}, {0, 1280, false}, {2, 1280, true}, {-1, 1280, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameHarness fresh(noScene());
        if (c.kind < 0) {
            // With the value cleared the query fails. The launch then uses the same layout as for
            // kind 0, but the install event reports -1.
            fresh.java().clearValue(1);
        } else {
            fresh.java().setValue(1, c.kind);
        }
        GameApplication app;
        app.applicationDidFinishLaunching();
        const engine::GLView* view = engine::Director::getInstance().getOpenGLView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getName(), "40");
        EXPECT_EQ(view->getFrameSize(), engine::Size(720, c.designHeight));
        EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(720, c.designHeight));
        EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);
        EXPECT_EQ(isTallScreen(), c.tall);
        EXPECT_DOUBLE_EQ(engine::Director::getInstance().getAnimationInterval(), 1.0 / 60.0);
        const std::string install =
            c.kind < 0 ? "lang@0#screen-1" : "lang@0#screen" + std::to_string(c.kind);
        bool found = false;
        // The install event is not the only one a first run sends, so the whole record is searched
        // for the exact pair of name and value.
        for (const auto& e : fresh.events()) {
            found = found || (e.name == "a_game_install" && e.value == install);
        }
        EXPECT_TRUE(found) << install;
    }
}

TEST_F(GameApplicationTest, DeviceLanguageBounds) {
    struct Case {
        int language; // -1: the query fails
        int stored;   // -1: nothing stored
    };
    // Indexes 0 to 29 are accepted. For 30 and for a failed query nothing is stored and
    // getLanguageIndex answers 0, while the install event still carries the raw answer.
    const Case cases[] = {{0, 0}, {5, 5}, {29, 29}, {30, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        h.store().remove("hasRun");
        // Without this, has() would still find the index that an earlier case stored.
        h.store().remove("display_index");
        if (c.language < 0) {
            h.java().clearValue(3);
        } else {
            h.java().setValue(3, c.language);
        }
        h.java().clearRecord();
        launch();
        EXPECT_EQ(h.store().has("display_index"), c.stored >= 0);
        EXPECT_EQ(getLanguageIndex(), std::max(c.stored, 0));
        EXPECT_EQ(eventValue("a_game_install"), "lang@" + std::to_string(c.language) + "#screen0");
    }
}

TEST_F(GameApplicationTest, CoinMigrationRunsOnce) {
    struct Case {
        int version;
        int coins;
        int afterFirst;
    };
    // Versions up to 99 get their coins multiplied by 100, so 1234 becomes 123400. 30000000 x 100
    // = 3000000000 does not fit an int and stops at INT_MAX. Version 100 keeps its coins.
    const Case cases[] = {
        {99, 1234, 123400},
        {1, 0, 0},
        {50, 30000000, INT_MAX}, // saturates instead of wrapping
        {100, 1234, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        installedBefore(100, c.version);
        h.store().remove("100x_coins");
        h.store().setInt("goldCount", c.coins);
        launch();
        EXPECT_EQ(ItemCoins::getCoins(), c.afterFirst);
        // The flag is set even when there were 0 coins to convert, and it stays unset for version
        // 100.
        EXPECT_EQ(h.store().getBool("100x_coins"), c.version <= 99);
        // Nothing is reset before this launch, so a second multiplication would show, turning
        // 123400 into 12340000.
        launch();
        EXPECT_EQ(ItemCoins::getCoins(), c.afterFirst);
    }
}

TEST(GameApplicationLaunch, FirstSceneChoice) {
    struct Case {
        int level;
        int savedLevel; // 0: no saved board
        const char* scene;
    };
    // Levels 1, 3 and 5 open the game directly. Levels 6 and 40 open the home scene unless the
    // saved board belongs to the current level: at level 6 a board of level 6 leads to the game,
    // and a board of level 5 leads home.
    const Case cases[] = {
        {1, 0, "SceneGame"}, {3, 0, "SceneGame"}, {5, 0, "SceneGame"},  {6, 0, "SceneHome"},
        {6, 6, "SceneGame"}, {6, 5, "SceneHome"}, {40, 0, "SceneHome"}, {40, 40, "SceneGame"},
    };
    const std::vector<BoardTile> tiles = {{0, 0, 0, kMahjongFace, 3}, {0, 4, 0, kMahjongFace, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " saved " << c.savedLevel);
        GameHarness fresh(noScene());
        LevelDataManager::setLevel(c.level);
        if (c.savedLevel != 0) {
            fresh.store().setString("mahjong_level_data", saveBoardText(c.savedLevel, 0, 0, tiles));
        }
        // Set to another value first, so that kEnterFromStart found afterwards proves that the
        // launch wrote it.
        SceneHome::fromType = kEnterFromLevelWon;
        GameApplication app;
        app.applicationDidFinishLaunching();
        EXPECT_EQ(fresh.runningScene() != nullptr ? fresh.runningScene()->getName() : "", c.scene);
        EXPECT_FALSE(engine::Director::getInstance().isInTransition());
        if (std::string(c.scene) == "SceneGame") {
            EXPECT_EQ(SceneHome::fromType, kEnterFromStart);
        }
    }
}

TEST_F(GameApplicationTest, LaunchPaysWhatAKilledProcessLeftPending) {
    // Version 100 keeps the coin migration out, so 1000 + 250 = 1250 shows the pending amount
    // alone.
    installedBefore(100);
    h.store().setInt("goldCount", 1000);
    h.store().setInt(ItemCoins::kPendingKey, 250);
    // Pending items are stored per kind, under the prefix followed by the item's number.
    const std::string hints =
        ItemManager::kPendingKeyPrefix + std::to_string(static_cast<int>(GameItem::Hint));
    h.store().setInt(hints, 2);
    const int hintsBefore = ItemManager::getItemCount(GameItem::Hint);
    launch();
    EXPECT_EQ(ItemCoins::getCoins(), 1250);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hintsBefore + 2);
    // The first launch must have cleared the pending amounts, or this one would pay them again.
    launch();
    EXPECT_EQ(ItemCoins::getCoins(), 1250);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hintsBefore + 2);
}

TEST_F(GameApplicationTest, LaunchAddsTheSearchFolders) {
    launch();
    // One copy serves both searches, because iterators can be compared only within the same
    // container.
    const std::vector<std::string> paths = engine::FileUtils::searchPaths();
    const auto late = std::find_if(paths.begin(), paths.end(), [](const std::string& p) {
        return p.find("reason_late") != std::string::npos;
    });
    const auto room = std::find_if(paths.begin(), paths.end(), [](const std::string& p) {
        return p.find("specialization_clasdsroom") != std::string::npos;
    });
    // Both folders must be found before their order is compared: a missing second one would be the
    // end iterator, and the order check would pass.
    ASSERT_NE(late, paths.end());
    ASSERT_NE(room, paths.end());
    EXPECT_LT(late, room);
    EXPECT_FALSE(getStringById(0).empty());
}

TEST_F(GameApplicationTest, BackgroundForegroundAndDestruction) {
    auto& director = engine::Director::getInstance();
    {
        GameApplication app;
        // Other depths first, so that only the game's own request can leave the ones it asks.
        engine::GLView::setGLContextAttrs({5, 6, 5, 0, 16, 0, 4});
        app.initGLContextAttrs();
        const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
        EXPECT_EQ(attrs.redBits, 8);
        EXPECT_EQ(attrs.greenBits, 8);
        EXPECT_EQ(attrs.blueBits, 8);
        EXPECT_EQ(attrs.alphaBits, 8);
        EXPECT_EQ(attrs.depthBits, 24);
        EXPECT_EQ(attrs.stencilBits, 8);
        EXPECT_EQ(attrs.multisamplingCount, 0);
        app.applicationDidFinishLaunching();
        const auto frames = director.getTotalFrames();
        app.applicationDidEnterBackground();
        EXPECT_FALSE(director.isAnimating());
        EXPECT_TRUE(engine::AudioEngine::isPaused());
        // Steps taken in the background must not count as frames. After the return, ten steps add
        // exactly ten, so the missed ones are not made up.
        h.stepFrames(10);
        EXPECT_EQ(director.getTotalFrames(), frames);
        app.applicationWillEnterForeground();
        EXPECT_TRUE(director.isAnimating());
        EXPECT_FALSE(engine::AudioEngine::isPaused());
        h.stepFrames(10);
        EXPECT_EQ(director.getTotalFrames(), frames + 10);
    }
    // The application was destroyed at the end of the block above, and that paused the audio. The
    // audio state is shared by the whole process, so it is resumed for the tests that follow.
    EXPECT_TRUE(engine::AudioEngine::isPaused());
    engine::AudioEngine::resumeAll();
}

} // namespace
