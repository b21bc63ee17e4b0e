// The game as a whole, played by the host's autoplay driver through the touch path: the first
// levels from a fresh install to the home scene, a relaunch after the process is killed in the
// middle of a level, and a fly of a feature's goods killed in the air.

#include "board/LayerLevelHud.h"
#include "board/LayerMahjongBoard.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "engine/RandomDevice.h"
#include "foundation/FlyCredit.h"
#include "foundation/GameApplication.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "host/Autoplay.h"
#include "merge/ItemBlueChest.h"
#include "merge/LayerMergeStore.h"
#include "merge/SceneMerge.h"
#include "platform/JavaPart.h"
#include "scenes/LayerLives.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "support/ProcessKill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFrameLimit = 60 * 60 * 20;

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(MainRoad, LevelsOneToSevenFromAFreshInstallThroughTheHomeScene) {
    GameHarness h(GameHarness::Options{.runEmptyScene = false});
    GameApplication app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();

    std::vector<std::string> lines;
    Autoplay autoplay(h.java(), 7, [&](const std::string& line) { lines.push_back(line); });
    // The popups the home scene showed while it ran, and its arrival-queue steps.
    std::vector<std::string> homePopups;
    int arrivalSteps = 0;
    for (int frame = 0; frame < kFrameLimit && autoplay.afterStep(); ++frame) {
        if (!lines.empty() && lines.back().rfind("popup: ", 0) == 0 &&
            !SceneHome::instance.expired()) {
            homePopups.push_back(lines.back());
        }
        arrivalSteps = std::max(arrivalSteps, SceneHome::showLayerTimes);
        h.stepFrames(1);
    }

    ASSERT_TRUE(autoplay.allWon()) << autoplay.summary();
    EXPECT_EQ(autoplay.summary(), "autoplay: won 7 levels, level 8, coins " +
                                      std::to_string(ItemCoins::getCoins()) + ", lives 5");
    EXPECT_EQ(h.storedInt("game_stage"), 8);
    EXPECT_GT(ItemCoins::getCoins(), 5000);
    EXPECT_EQ(LayerLives::getLives(), 5);
    EXPECT_TRUE(h.missingResources().empty()) << h.missingResources().front();

    // The first level's guide waits on its two tiles, which the driver taps.
    const auto secondLevel = std::find(lines.begin(), lines.end(), "level won: now level 2");
    EXPECT_EQ(std::count(lines.begin(), secondLevel, "guide: tap its target"), 2);

    // Levels 1 to 5 follow each other in the level scene; from the sixth on the road goes home.
    const auto firstHome = std::find(lines.begin(), lines.end(), "scene: SceneHome");
    ASSERT_NE(firstHome, lines.end());
    EXPECT_TRUE(std::find(lines.begin(), firstHome, "level won: now level 5") != firstHome);
    EXPECT_TRUE(std::find(firstHome, lines.end(), "level won: now level 6") != lines.end());
    EXPECT_GE(arrivalSteps, 1);
    // Level 7 is the rate offer's: its popup comes on the way home.
    EXPECT_TRUE(contains(homePopups, "popup: LayerRate"));
    // After each win the arrival queue, not the driver's tap on play, opens the next level's start.
    int homeArrivals = 0;
    for (auto it = firstHome; it != lines.end(); ++it) {
        if (*it != "scene: SceneHome") {
            continue;
        }
        const auto leave = std::find(it, lines.end(), "scene: SceneGame");
        // The last arrival may end the run before its queue is done.
        if (leave == lines.end()) {
            continue;
        }
        ++homeArrivals;
        const auto opened = std::find(it, leave, "popup: LayerPlayLevel");
        EXPECT_NE(opened, leave) << "arrival " << homeArrivals;
        EXPECT_EQ(std::find(it, opened, "home: tap play"), opened) << "arrival " << homeArrivals;
    }
    EXPECT_EQ(homeArrivals, 2);

    const auto events = h.events();
    EXPECT_EQ(events.front().name, "a_game_install");
    for (int level = 1; level <= 7; ++level) {
        char value[16];
        std::snprintf(value, sizeof value, "%03d@0", level);
        const bool sent = std::any_of(events.begin(), events.end(), [&](const auto& e) {
            return e.name == "a_win_score0" && e.value == value;
        });
        EXPECT_TRUE(sent) << "no win event for level " << level;
    }
}

// The last level stays the player's level when won: every win of it counts, here with the
// pre-level boosters chosen in its level-start popup.
TEST(MainRoad, TheLastLevelCountsEachWinAndPlaysWithTheChosenBoosters) {
    GameHarness h(GameHarness::Options{.runEmptyScene = false});
    LevelDataManager::setLevel(LevelDataManager::kLastLevel);
    for (GameItem kind :
         {GameItem::Lightning, GameItem::HintTiles, GameItem::RocketTiles, GameItem::BucketTiles}) {
        ItemManager::addItemCount(kind, 2);
    }
    GameApplication app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();

    std::vector<std::string> lines;
    Autoplay autoplay(h.java(), 2, [&](const std::string& line) { lines.push_back(line); });
    autoplay.setChooseBoosters(true);
    for (int frame = 0; frame < kFrameLimit && autoplay.afterStep(); ++frame) {
        h.stepFrames(1);
    }
    ASSERT_TRUE(autoplay.allWon()) << autoplay.summary();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "level won: level 1760 again"), 2);
    EXPECT_EQ(LevelDataManager::getLevel(), LevelDataManager::kLastLevel);
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.rfind("booster: choose", 0) == 0; }),
        8);
}

// --- a relaunch after the process was killed -----------------------------------------------------

// What a resumed board must keep: its tiles' places and layers, its coins and its quest count.
std::string boardSnapshot(const LayerMahjongBoard& board) {
    std::vector<std::string> places;
    for (const auto& tile : board.getTiles()) {
        const MahjongData& d = tile->getData();
        std::ostringstream place;
        place << d.layer << ' ' << d.x << ' ' << d.y;
        places.push_back(place.str());
    }
    std::sort(places.begin(), places.end());
    std::ostringstream out;
    out << "level " << board.getLevel() << " tiles " << places.size() << " coins "
        << LayerLevelHud::coinsCount << " quest " << ItemQuest::tempCount << '\n';
    for (const auto& place : places) {
        out << place << '\n';
    }
    return out.str();
}

// A launch of the game on a data folder, as the host makes it.
struct Launch {
    explicit Launch(const std::string& folder) {
        engine::Diagnostics::clear();
        engine::Clock::useFixed(GameHarness::kDefaultStartMillis);
        engine::RandomDevice::seed(12345);
        std::srand(12345);
        platform::setCurrentJavaPart(java);
        engine::boot({GameHarness::assetRoot(), folder + "/store.sqlite"});
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
    }
    ~Launch() {
        engine::shutdown();
        platform::setCurrentJavaPart(nullptr);
        engine::Clock::useSystem();
        engine::RandomDevice::useSystem();
    }
    void step() { engine::Director::getInstance().step(1.0f / 60.0f); }

    std::shared_ptr<platform::DesktopJavaPart> java = std::make_shared<platform::DesktopJavaPart>();
    GameApplication app;
};

// A fresh data folder of this test process.
std::string freshFolder(const std::string& prefix) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The child plays to the middle of the first level with quest tiles counted, writes the board it
// sees once the board has settled and waits to be killed.
[[noreturn]] void playToMiddleOfAQuestLevel(const std::string& folder, int out) {
    std::string snapshot = "not reached\n";
    {
        Launch launch(folder);
        Autoplay autoplay(*launch.java, 60, [](const std::string&) {});
        std::size_t tilesAtStart = 0;
        int level = 0;
        for (int frame = 0; frame < kFrameLimit && autoplay.afterStep(); ++frame) {
            launch.step();
            const auto board = LayerMahjongBoard::instance.lock();
            if (!board || board->getLevel() != level) {
                level = board ? board->getLevel() : 0;
                tilesAtStart = board ? board->getTiles().size() : 0;
                continue;
            }
            if (ItemQuest::tempCount > 0 && board->getTiles().size() + 6 <= tilesAtStart) {
                for (int i = 0; i < 90; ++i) {
                    launch.step();
                }
                snapshot = boardSnapshot(*board);
                break;
            }
        }
        reportAndWait(out, snapshot);
    }
}

TEST(MainRoad, AKillInTheMiddleOfALevelResumesThatBoard) {
    const std::string folder = freshFolder("mahjong-e2e-");
    const std::string before =
        reportThenKill([&](int out) { playToMiddleOfAQuestLevel(folder, out); });
    ASSERT_EQ(before.rfind("level ", 0), 0u) << before;

    std::string after;
    {
        Launch launch(folder);
        Autoplay autoplay(*launch.java, 1, [](const std::string&) {});
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            launch.step();
            if (const auto board = LayerMahjongBoard::instance.lock()) {
                for (int i = 0; i < 30; ++i) {
                    launch.step();
                }
                after = boardSnapshot(*board);
                break;
            }
            // A launch that goes home first reaches the level through its level start.
            autoplay.afterStep();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    EXPECT_EQ(after, before);
}

// --- a fly of a registered kind killed in the air ---------------------------------------------

// A feature's goods, registered as the wiring registers its kinds: stored under their own key.
constexpr const char* kStarsPendingKey = "e2e_stars_pending";
constexpr const char* kStarsKey = "e2e_stars";
constexpr int kStarsFlown = 10;
constexpr int kStarsLandedFirst = 4;

void creditStars(int n) {
    auto& store = engine::KeyValueStore::instance();
    store.setInt(kStarsKey, store.getInt(kStarsKey, 0) + n);
}

std::string starsState() {
    auto& store = engine::KeyValueStore::instance();
    return "stars " + std::to_string(store.getInt(kStarsKey, 0)) + " pending " +
           std::to_string(store.getInt(kStarsPendingKey, 0));
}

// The child launches, starts a fly of stars whose first share lands at once and whose rest is
// due two seconds later, steps half a second, reports what is stored and waits to be killed.
[[noreturn]] void flyStarsAndWait(const std::string& folder, int out) {
    std::string state = "no running scene";
    {
        Launch launch(folder);
        launch.step();
        if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
            auto fly = engine::Node::create();
            scene->addChild(fly);
            std::shared_ptr<FlyCredit> credit = FlyCredit::create(kStarsPendingKey, kStarsFlown);
            fly->addChild(credit);
            credit->payShare(kStarsLandedFirst);
            FlyCredit* holder = credit.get();
            fly->runAction(engine::Sequence::create(
                engine::DelayTime::create(2.0f),
                engine::CallFunc::create([holder] { holder->payRest(); })));
            for (int i = 0; i < 30; ++i) {
                launch.step();
            }
            state = starsState();
        }
        reportAndWait(out, state);
    }
}

TEST(MainRoad, AFlyOfARegisteredKindKilledInTheAirIsPaidOnceAtTheNextLaunch) {
    FlyCredit::registerKind(kStarsPendingKey, creditStars);
    const std::string folder = freshFolder("mahjong-fly-");
    EXPECT_EQ(reportThenKill([&](int out) { flyStarsAndWait(folder, out); }), "stars 4 pending 6");

    std::vector<std::string> launches;
    for (int i = 0; i < 2; ++i) {
        Launch launch(folder);
        for (int frame = 0; frame < 180; ++frame) {
            launch.step();
        }
        launches.push_back(starsState());
    }
    FlyCredit::registerKind(kStarsPendingKey, nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    EXPECT_EQ(launches, (std::vector<std::string>{"stars 10 pending 0", "stars 10 pending 0"}));
}

// --- the merge store's coin chest killed in the air ---------------------------------------------

std::string chestState() {
    auto& store = engine::KeyValueStore::instance();
    return "coins " + std::to_string(ItemCoins::getCoins()) + " chests " +
           std::to_string(ItemBlueChest::chestCount(0)) + " pending " +
           std::to_string(store.getInt(ItemBlueChest::kPendingChestsKey, 0));
}

// The child launches, buys the coin chest in the merge store with its last 4000 coins, steps half
// of the chest's flight, reports what is stored and waits to be killed.
[[noreturn]] void buyChestAndWait(const std::string& folder, int out) {
    std::string state = "no running scene";
    {
        Launch launch(folder);
        launch.step();
        if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
            ItemCoins::addCoins(4000 - ItemCoins::getCoins());
            auto root = SceneMerge::create();
            scene->addChild(root, 100);
            LayerMergeStore* store = LayerMergeStore::open(root.get());
            if (store && store->chestButton) {
                store->onButtonTouch(store->chestButton, engine::TouchEventType::Ended);
                for (int i = 0; i < 30; ++i) {
                    launch.step();
                }
                state = chestState();
            }
        }
        reportAndWait(out, state);
    }
}

TEST(MainRoad, TheMergeCoinChestKilledInTheAirIsCreditedOnceAfterARelaunch) {
    const std::string folder = freshFolder("mahjong-chest-");
    EXPECT_EQ(reportThenKill([&](int out) { buyChestAndWait(folder, out); }),
              "coins 0 chests 2 pending 1");

    std::vector<std::string> launches;
    for (int i = 0; i < 2; ++i) {
        Launch launch(folder);
        for (int frame = 0; frame < 180; ++frame) {
            launch.step();
        }
        launches.push_back(chestState());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    EXPECT_EQ(launches, (std::vector<std::string>{"coins 0 chests 3 pending 0",
                                                  "coins 0 chests 3 pending 0"}));
}

} // namespace
