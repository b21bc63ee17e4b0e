// The desktop host: boots the engine with the built assets and a data folder, plays the Java
// app's part, runs the game's launch hook and steps the engine at 60 frames a second. With
// --autoplay N it plays N levels as a player would (host/Autoplay.h) as fast as it can on a clock
// that follows the frames, so a run is quick and its transcript repeatable, and exits non-zero
// when a level was not won or a resource was missing; --frames N steps N frames and exits;
// --frame-stats prints frame-time figures at the end. --levels A-B plays levels A to B from a
// fresh data folder, --boosters with the pre-level boosters chosen at every level start.
// --days D plays the levels as a season over D days of game time (host/season/Season.h): every
// --buy P (repeatable) is bought once from its shop, --must-open A,B names the features that must
// open, and a relaunch on the same folder goes on from the day and the balances the last run left.

#include "engine/Clock.h"
#include "engine/Diagnostics.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "engine/RandomDevice.h"
#include "foundation/GameApplication.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "host/Autoplay.h"
#include "host/FrameStats.h"
#include "host/PurchaseLoop.h"
#include "host/StoreCheck.h"
#include "host/season/Season.h"
#include "host/season/SeasonInvariants.h"
#include "platform/JavaPart.h"
#include "platform/desktop/DesktopJavaPart.h"
#include "scenes/LayerCoinStore.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef MAHJONG_BUILT_ASSETS
#define MAHJONG_BUILT_ASSETS "game-assets"
#endif

namespace {

// Monday 4 January 2027, 10:00:00: the default start of an autoplay run.
constexpr long long kDefaultStartMillis = 1799056800000LL;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::uint32_t kAutoplaySeed = 12345;

std::atomic<bool> gStop{false};
// Filled only with --frame-stats.
FrameStats* gFrameStats = nullptr;

struct Options {
    int autoplayLevels = -1;
    long long startMillis = kDefaultStartMillis;
    double seconds = -1.0;
    long long frames = -1;
    // The Java part's answers to the screen-kind and language queries; unset: its defaults.
    int screenKind = kUnset;
    int language = kUnset;
    std::uint32_t seed = kAutoplaySeed;
    // The product the Java part's billing completes when asked (0: none); a season buys each
    // of buyProducts once.
    int buyProduct = 0;
    std::set<int> buyProducts;
    // --days: the season's days (0: the plain road) and the features that must open.
    int days = 0;
    std::vector<std::string> mustOpen;
    bool startTimeGiven = false;
    bool watchVideos = false;
    // --levels A-B: the first level of the run (0: where the data folder stands).
    int firstLevel = 0;
    bool boosters = false;
    // Kill tests: the product a billing thread reports (-1: none; 0: only the launch line), and
    // a store file to check instead of playing.
    int purchaseLoop = -1;
    std::string checkStore;
    bool frameStats = false;
    std::string assets = MAHJONG_BUILT_ASSETS;
    std::string data;
    bool ok = true;
    static constexpr int kUnset = -1000;
};

void usage() {
    std::fprintf(stderr, "usage: mahjong [--autoplay N] [--start-time MILLIS] [--seconds S] "
                         "[--frames N] [--screen-kind K] [--language L] [--assets DIR] "
                         "[--data-dir DIR] [--seed S] [--buy PRODUCT] [--watch-videos]\n"
                         "       [--levels A-B] [--boosters] [--purchase-loop PRODUCT] "
                         "[--check-store FILE] [--frame-stats]\n"
                         "       [--days D] [--must-open FEATURE,...]\n"
                         "  a screen kind or language of -1 answers as a missing Java method\n");
}

// "A-B" with 1 <= A <= B <= the last level: autoplay from A through B.
bool parseLevels(const char* text, Options& o) {
    int first = 0;
    int last = 0;
    char end = 0;
    if (std::sscanf(text, "%d-%d%c", &first, &last, &end) != 2 ||
        first < LevelDataManager::kFirstLevel || last < first ||
        last > LevelDataManager::kLastLevel) {
        return false;
    }
    o.firstLevel = first;
    o.autoplayLevels = last - first + 1;
    return true;
}

// Before the launch: a run from level A stores the level as the game does, and a run with
// boosters owns one of each pre-level booster per level to play. False when the folder already
// holds a game, whose progress this must not overwrite.
bool prepareStart(const Options& o) {
    if (o.firstLevel > 0) {
        if (getStoredBool("hasRun", false)) {
            std::fprintf(stderr, "mahjong: --levels needs a fresh data folder\n");
            return false;
        }
        LevelDataManager::setLevel(o.firstLevel);
    }
    if (o.boosters && o.autoplayLevels > 0) {
        for (GameItem kind : {GameItem::Lightning, GameItem::HintTiles, GameItem::RocketTiles,
                              GameItem::BucketTiles}) {
            ItemManager::addItemCount(kind, o.autoplayLevels);
        }
    }
    return true;
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--autoplay" && hasValue) {
            o.autoplayLevels = std::atoi(argv[++i]);
        } else if (arg == "--start-time" && hasValue) {
            o.startMillis = std::atoll(argv[++i]);
            o.startTimeGiven = true;
        } else if (arg == "--seconds" && hasValue) {
            o.seconds = std::atof(argv[++i]);
        } else if (arg == "--assets" && hasValue) {
            o.assets = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            o.frames = std::atoll(argv[++i]);
        } else if (arg == "--screen-kind" && hasValue) {
            o.screenKind = std::atoi(argv[++i]);
        } else if (arg == "--language" && hasValue) {
            o.language = std::atoi(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            o.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--buy" && hasValue) {
            o.buyProduct = std::atoi(argv[++i]);
            o.buyProducts.insert(o.buyProduct);
        } else if (arg == "--days" && hasValue) {
            o.days = std::atoi(argv[++i]);
            o.ok = o.days > 0 && o.ok;
        } else if (arg == "--must-open" && hasValue) {
            std::stringstream names(argv[++i]);
            for (std::string name; std::getline(names, name, ',');) {
                o.mustOpen.push_back(name);
            }
        } else if (arg == "--purchase-loop" && hasValue) {
            o.purchaseLoop = std::atoi(argv[++i]);
        } else if (arg == "--check-store" && hasValue) {
            o.checkStore = argv[++i];
        } else if (arg == "--watch-videos") {
            o.watchVideos = true;
        } else if (arg == "--levels" && hasValue) {
            o.ok = parseLevels(argv[++i], o) && o.ok;
        } else if (arg == "--boosters") {
            o.boosters = true;
        } else if (arg == "--frame-stats") {
            o.frameStats = true;
        } else if ((arg == "--data-dir" || arg == "--data") && hasValue) {
            o.data = argv[++i];
        } else {
            o.ok = false;
        }
    }
    return o;
}

void printDiagnostics() {
    for (const auto& d : engine::Diagnostics::all()) {
        std::printf("diagnostic: %s %s %s\n", d.category.c_str(), d.subject.c_str(),
                    d.message.c_str());
    }
}

// Prints the running scene whenever it changes.
class SceneWatcher {
public:
    void check() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        const std::string name = scene != nullptr ? scene->getName() : "(none)";
        if (name != last_) {
            std::printf("scene: %s\n", name.c_str());
            last_ = name;
        }
    }

private:
    std::string last_;
};

void stepEngine() {
    const auto step = [] {
        engine::Director::getInstance().step(static_cast<float>(kFrameSeconds));
    };
    if (gFrameStats) {
        gFrameStats->time(step);
    } else {
        step();
    }
}

void step(SceneWatcher& scenes) {
    stepEngine();
    scenes.check();
}

void runRealTime(double seconds, SceneWatcher& scenes) {
    const auto frame = std::chrono::duration<double>(kFrameSeconds);
    auto next = std::chrono::steady_clock::now();
    const long long limit = seconds < 0 ? -1 : static_cast<long long>(seconds / kFrameSeconds);
    for (long long n = 0; !gStop && (limit < 0 || n < limit); ++n) {
        step(scenes);
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
        std::this_thread::sleep_until(next);
    }
}

void runFrames(long long frames, SceneWatcher& scenes) {
    for (long long n = 0; !gStop && n < frames; ++n) {
        step(scenes);
    }
}

void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
}

// Steps until the driver is done or the run is interrupted; true when every level was won.
bool runAutoplay(platform::DesktopJavaPart& java, int levels, bool boosters) {
    Autoplay autoplay(java, levels, printLine);
    autoplay.setChooseBoosters(boosters);
    while (!gStop && autoplay.afterStep()) {
        stepEngine();
    }
    printLine(autoplay.summary());
    return autoplay.allWon();
}

// The season's own file in the data folder: the clock where the last run ended and the balances
// it left, which a relaunch must find as they were.
struct SeasonFile {
    long long clockMillis = 0;
    std::string ledger;
};

std::string seasonPath(const std::string& data) {
    return data + "/season.txt";
}

SeasonFile readSeasonFile(const std::string& data) {
    SeasonFile file;
    std::ifstream in(seasonPath(data));
    std::string word;
    if (in >> word >> file.clockMillis && word == "clock") {
        in >> std::ws;
        std::getline(in, file.ledger);
    }
    return file;
}

constexpr long long kAfterKillMillis = 60'000;

// Steps the season until the driver is done; true when it passed.
bool runSeason(platform::DesktopJavaPart& java, const Options& o, const std::string& data,
               const SeasonFile& last, const std::map<std::string, long long>& beforeLaunch) {
    Season* season = nullptr;
    const auto print = [&season](const std::string& line) {
        printLine(line);
        if (season != nullptr) {
            season->record(line);
        }
    };
    Autoplay autoplay(java, o.autoplayLevels, print);
    autoplay.setChooseBoosters(o.boosters);
    Season s(autoplay, java,
             {.levels = o.autoplayLevels,
              .days = o.days,
              .buy = o.buyProducts,
              .watchVideos = o.watchVideos,
              .seed = o.seed,
              .mustOpen = o.mustOpen,
              .stateFile = seasonPath(data)},
             print);
    season = &s;
    s.checkLaunch(beforeLaunch);
    if (!last.ledger.empty()) {
        s.checkRelaunch(last.ledger);
    }
    while (!gStop && autoplay.afterStep()) {
        stepEngine();
        s.afterStep();
    }
    printLine(autoplay.summary());
    return s.finish(autoplay.allWon());
}

// What the launch left after paying a killed process's pending credits, then the billing thread.
std::unique_ptr<PurchaseLoop> startPurchaseLoop(platform::DesktopJavaPart& java, const Options& o) {
    if (o.purchaseLoop < 0) {
        return nullptr;
    }
    auto& store = engine::KeyValueStore::instance();
    std::printf("launch: level %d coins %d pending %d bought %d\n", LevelDataManager::getLevel(),
                ItemCoins::getCoins(), store.getInt(ItemCoins::kPendingKey),
                store.getInt(LayerCoinStore::counterKey(o.purchaseLoop)));
    std::fflush(stdout);
    if (o.purchaseLoop == 0) {
        return nullptr;
    }
    return std::make_unique<PurchaseLoop>(java, o.purchaseLoop, o.seed);
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (!options.ok) {
        usage();
        return 2;
    }
    if (!options.checkStore.empty()) {
        return checkStoreFile(options.checkStore);
    }
    std::signal(SIGINT, [](int) { gStop = true; });
    std::signal(SIGTERM, [](int) { gStop = true; });

    const std::string data =
        options.data.empty() ? engine::KeyValueStore::defaultDataFolder() : options.data;
    if (!engine::KeyValueStore::ensureFolder(data)) {
        std::fprintf(stderr, "mahjong: cannot create the data folder %s\n", data.c_str());
        return 1;
    }
    const bool autoplay = options.autoplayLevels >= 0;
    const bool seasonRun = autoplay && options.days > 0;
    const SeasonFile lastSeason = seasonRun ? readSeasonFile(data) : SeasonFile{};
    if (autoplay) {
        // A season's relaunch starts where the last run stopped, so its balances compare as they
        // were left; after a kill, whose clock was kept up to a second before, a minute later.
        engine::Clock::useFixed(
            lastSeason.clockMillis <= 0 || options.startTimeGiven ? options.startMillis
            : lastSeason.ledger.empty() ? lastSeason.clockMillis + kAfterKillMillis
                                        : lastSeason.clockMillis);
        engine::RandomDevice::seed(options.seed);
    }
    auto java = std::make_shared<platform::DesktopJavaPart>();
    platform::DesktopJavaPart::Policy policy;
    // A season completes its purchases itself, one of each product.
    policy.autoCompletePurchases = options.buyProduct > 0 && !seasonRun;
    policy.firstProduct = options.buyProduct;
    policy.lastProduct = options.buyProduct;
    policy.autoFinishVideos = options.watchVideos;
    java->setPolicy(policy);
    const std::pair<int, int> answers[] = {
        {platform::DesktopJavaPart::kScreenKindCode, options.screenKind},
        {platform::DesktopJavaPart::kLanguageCode, options.language}};
    for (const auto& [code, value] : answers) {
        if (value == -1) {
            java->clearValue(code);
        } else if (value != Options::kUnset) {
            java->setValue(code, value);
        }
    }
    platform::setCurrentJavaPart(java);

    engine::boot({options.assets, data + "/store.sqlite"});
    std::printf("mahjong: engine booted (assets %s, data %s)\n", options.assets.c_str(),
                data.c_str());
    if (!prepareStart(options)) {
        engine::shutdown();
        return 2;
    }
    FrameStats frameStats;
    gFrameStats = options.frameStats ? &frameStats : nullptr;
    bool allWon = true;
    // What a killed season left, before the launch pays its pending credits.
    const std::map<std::string, long long> beforeLaunch =
        seasonRun ? SeasonInvariants::storedBalances() : std::map<std::string, long long>{};
    {
        GameApplication app;
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        std::unique_ptr<PurchaseLoop> purchases = startPurchaseLoop(*java, options);
        if (seasonRun && options.frames < 0) {
            allWon = runSeason(*java, options, data, lastSeason, beforeLaunch);
        } else if (autoplay && options.frames < 0) {
            allWon = runAutoplay(*java, options.autoplayLevels, options.boosters);
        } else {
            SceneWatcher scenes;
            scenes.check();
            if (options.frames >= 0) {
                runFrames(options.frames, scenes);
            } else {
                runRealTime(options.seconds, scenes);
            }
        }
    }
    std::printf("frames: %llu\n",
                static_cast<unsigned long long>(engine::Director::getInstance().getTotalFrames()));
    std::printf("level: %d\ncoins: %d\n", LevelDataManager::getLevel(), ItemCoins::getCoins());
    if (!autoplay) {
        for (int code : java->messages()) {
            std::printf("java message: %d\n", code);
        }
        for (const auto& e : java->events()) {
            std::printf("analytics: %s %s\n", e.name.c_str(), e.value.c_str());
        }
    }
    printDiagnostics();
    if (gFrameStats) {
        printLine(frameStats.summary());
    }
    const bool missing = engine::Diagnostics::has("missing");
    engine::shutdown();
    if (autoplay && (!allWon || missing)) {
        std::fprintf(stderr, "mahjong: autoplay failed (%s)\n",
                     !allWon ? (seasonRun ? "the season failed" : "a level was not won")
                             : "a resource was missing");
        return 1;
    }
    return 0;
}
