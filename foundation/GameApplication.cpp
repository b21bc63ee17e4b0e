/*
 * Runs the launch as a fixed sequence: feature wiring and native callbacks, platform queries, the
 * view, localization, stored start data and analytics, coin credits, and last the first scene. The
 * steps share state through the key-value store, so their order matters: recordFirstRun writes
 * "versions" and "start_time", which sendStartEvents and migrateCoins read back. The lifecycle
 * calls stop and restart animation and audio together.
 */
#include "foundation/GameApplication.h"

#include "board/LayerLevelWin.h"
#include "board/LayerMahjongBoard.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "game/GameFeatures.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int kTallScreenKind = 1;
constexpr float kTallDesignHeight = 1440.0f;
constexpr float kNormalDesignHeight = 1280.0f;
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr const char* kViewName = "40";
constexpr const char* kSearchFolders[] = {"reason_late", "specialization_clasdsroom"};

// A first run stores 100, which lies above kLastOldVersion, so migrateCoins leaves new installs
// alone; a save without "versions" reads as 1 and qualifies.
constexpr int kInstallVersion = 100;
constexpr int kLastOldVersion = 99;
constexpr int kCoinMigrationFactor = 100;
// Up to level 5 the game opens on the level itself.
constexpr int kLastLevelStartedAtOnce = 5;

constexpr long long kDay = 86400;
// From a day before the first launch to the end of its 366th day.
constexpr long long kWindowStart = -(kDay - 1);
// The end is exclusive: 31622399 seconds is still inside the window, 31622400 is not.
constexpr long long kWindowEnd = 366 * kDay;
constexpr long long kMonth = 30 * kDay;

// Text beyond 159 characters is cut off, not written past the buffer. The arguments must match the
// pattern's types exactly, since they go to snprintf unchanged.
template <class... Args> std::string format(const char* pattern, Args... args) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

} // namespace

float designHeightForScreenKind(int screenKind) {
    return screenKind == kTallScreenKind ? kTallDesignHeight : kNormalDesignHeight;
}

// Days count from 1, so day2 is the second 24 hours: d = 86400 to 172799 sets it, and d = 518400
// to 604799 sets day7. A clock set back by less than a day gives a negative d that still counts as
// a start.
LaunchEvents launchEventsFor(long long d) {
    LaunchEvents events;
    if (d < kWindowStart || d >= kWindowEnd) {
        return events;
    }
    events.start = true;
    events.day2 = d >= kDay && d < 2 * kDay;
    events.day7 = !events.day2 && d >= 6 * kDay && d < 7 * kDay;
    return events;
}

GameApplication::~GameApplication() {
    engine::AudioEngine::pauseAll();
}

void GameApplication::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs({});
}

bool GameApplication::applicationDidFinishLaunching() {
    // The features' rows in the scheduler, the level-win column and the fly-credit pass.
    registerGameFeatures();
    // Before anything can ask the Java part for something that calls back.
    installNativeCallbacks();
    const int screenKind = getPlatformValue(kValueScreenKind);
    const int language = getPlatformValue(kValueLanguage);
    setTallScreen(screenKind);
    createView(screenKind);
    for (const char* folder : kSearchFolders) {
        engine::FileUtils::addSearchPath(folder);
    }
    loadLocalization();

    // Keeps the count before this launch, so the very first launch reports 000. At INT_MAX the
    // stored count stays put instead of overflowing.
    const int startsBefore = getStoredInt("start_times", 0);
    setStoredInt("start_times", startsBefore == INT_MAX ? startsBefore : startsBefore + 1);
    // Must come before sendStartEvents: without the start_time stored here, the elapsed seconds
    // would be measured from 0.
    if (!getStoredBool("hasRun", false)) {
        recordFirstRun(language, screenKind);
    }
    LayerLevelWin::lastWinTime = getStoredInt("last_win_time", 0);
    sendStartEvents(startsBefore, language);
    // Must come before the pending credits are paid, or coins credited by them would be multiplied
    // along with the old balance.
    migrateCoins();
    // What a killed process still owed from its flies, of every registered kind.
    FlyCredit::payAllPending();
    runFirstScene();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    engine::AudioEngine::pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    engine::AudioEngine::resumeAll();
}

// An existing view is reused, but the frame interval and design size are set in either case.
// ExactFit stretches the design to fill the screen on both axes.
void GameApplication::createView(int screenKind) {
    auto& director = engine::Director::getInstance();
    const float height = designHeightForScreenKind(screenKind);
    if (director.getOpenGLView() == nullptr) {
        director.setOpenGLView(engine::GLView::create(
            kViewName, engine::Rect(0.0f, 0.0f, kDesignWidth, height), 1.0f));
    }
    director.setAnimationInterval(kFrameInterval);
    director.getOpenGLView()->setDesignResolutionSize(kDesignWidth, height,
                                                      engine::ResolutionPolicy::ExactFit);
}

void GameApplication::recordFirstRun(int language, int screenKind) {
    setStoredBool("hasRun", true);
    setStoredInt("versions", kInstallVersion);
    setStoredInt("start_time", nowSeconds());
    // An index outside the known languages leaves the current setting alone, while the install
    // event still reports the raw number.
    if (language >= 0 && language < kLanguageCount) {
        setLanguageIndex(language);
    }
    if (getStoredInt("versions", 1) >= 1) {
        logAnalyticsEvent("a_game_install", format("lang@%d#screen%d", language, screenKind));
    }
    // The minute of the first run picks the group: minute 37 gives 2, minute 38 gives 1. It is
    // stored, so later launches can read the same group.
    const int group = currentMinute() % 2 == 1 ? 2 : 1;
    setStoredInt("a_test_bubble", group);
    logAnalyticsEvent("a_test_bubble", std::to_string(group));
}

void GameApplication::sendStartEvents(int startsBefore, int language) {
    const long long d = static_cast<long long>(nowSeconds()) - getStoredInt("start_time", 0);
    const LaunchEvents events = launchEventsFor(d);
    if (!events.start) {
        return;
    }
    // A third launch 100000 seconds after the first begins
    // start_times@002#enter_days@001#enter_mons@00. A slightly negative d also gives 0 days, as
    // the division truncates toward zero.
    const std::string value =
        format("start_times@%03d#enter_days@%03lld#enter_mons@%02lld#max_level@%04d#lang@%d#ver@%d",
               startsBefore, d / kDay, d / kMonth, LevelDataManager::getLevel(), language,
               getStoredInt("versions", 1));
    logAnalyticsEvent("a_game_start", value);
    if (events.day2) {
        logAnalyticsEvent("a_game_day2", value);
    }
    if (events.day7) {
        logAnalyticsEvent("a_game_day7", value);
    }
}

// The flag and the larger balance are stored together: a process killed between the two writes
// would otherwise lose the migration for good.
void GameApplication::migrateCoins() {
    if (getStoredInt("versions", 1) > kLastOldVersion || getStoredBool("100x_coins", false)) {
        return;
    }
    engine::KeyValueStore::instance().batch([] {
        setStoredBool("100x_coins", true);
        // Adding 99 times the balance makes it 100 times as large: 250 coins gain 24750 and become
        // 25000. The product is computed in long long and capped before the cast, and addCoins
        // caps the sum again.
        const long long coins = ItemCoins::getCoins();
        const long long added = coins * (kCoinMigrationFactor - 1);
        ItemCoins::addCoins(static_cast<int>(std::min<long long>(added, INT_MAX)));
    });
}

void GameApplication::runFirstScene() {
    auto& director = engine::Director::getInstance();
    // Read right before the level scene is built, so the board it builds resumes this save.
    const bool savedBoard = LayerMahjongBoard::loadSavedBoard();
    // A saved board wins at any level: level 12 opens on the board if there is one, otherwise on
    // the home scene.
    if (savedBoard || LevelDataManager::getLevel() <= kLastLevelStartedAtOnce) {
        SceneHome::fromType = kEnterFromStart;
        director.runWithScene(SceneGame::createScene());
        return;
    }
    director.runWithScene(SceneHome::createScene());
}
