// The season mode of the host: its invariant checker on small crafted stores, its summary table
// against the scheduler's table, and short seasons played through the real game (one of them on
// a saved merge board, which the season's player merges, builds and hands in from).

#include "host/season/Season.h"
#include "engine/Clock.h"
#include "engine/Diagnostics.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameApplication.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "host/Autoplay.h"
#include "host/season/SeasonFeature.h"
#include "host/season/SeasonInvariants.h"
#include "host/season/SeasonReport.h"
#include "merge/LayerMergeSet.h"
#include "merge/MergeOrderRules.h"
#include "merge/MergeRules.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

bool anyContains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

struct CraftedStore {
    const char* name;
    std::function<void(GameHarness&)> craft;
    const char* fault;
};

TEST(Season, TheInvariantCheckerFailsOnEachCraftedFault) {
    const CraftedStore cases[] = {
        {"negative coins", [](GameHarness& h) { h.store().setInt("goldCount", -5); },
         "goldCount is -5"},
        {"negative stars", [](GameHarness& h) { h.store().setInt("top_star_num", -1); },
         "top_star_num is -1"},
        {"negative lives", [](GameHarness& h) { h.store().setInt("livesNum", -2); },
         "livesNum is -2"},
        {"negative booster count", [](GameHarness& h) { h.store().setInt("booster_count3", -4); },
         "booster_count3 is -4"},
        {"coins left pending", [](GameHarness& h) { h.store().setInt("pending_gold_count", 300); },
         "pending_gold_count still holds 300"},
        {"dice left pending", [](GameHarness& h) { h.store().setInt("pending_item_count21", 2); },
         "pending_item_count21 still holds 2"},
        {"an event ending beyond its run",
         [](GameHarness&) { storeEndTime("jackpot_endTime", nowSeconds() + 10 * 86400); },
         "event 5 ends in 864000 s"},
        {"a missing resource",
         [](GameHarness&) { engine::Diagnostics::report("missing", "nowhere.png", "not found"); },
         "missing nowhere.png"},
    };
    for (const CraftedStore& c : cases) {
        GameHarness h;
        ASSERT_EQ(SeasonInvariants::checkQuietPoint(), std::vector<std::string>{}) << c.name;
        c.craft(h);
        const std::vector<std::string> faults = SeasonInvariants::checkQuietPoint();
        EXPECT_EQ(faults.size(), 1u) << c.name;
        EXPECT_TRUE(anyContains(faults, c.fault))
            << c.name << ": " << ::testing::PrintToString(faults);
    }
}

// A launch pays what a killed process left pending: with its pending credit, each stored balance
// stays what it was; paying twice or dropping the credit is a fault.
TEST(Season, ALaunchKeepsEachBalanceWithItsPendingCredit) {
    struct Case {
        const char* name;
        int coinsAfter;
        int pendingAfter;
        bool fault;
    };
    const Case cases[] = {
        {"paid once", 150, 0, false},
        {"still pending", 100, 50, false},
        {"paid twice", 200, 0, true},
        {"lost", 100, 0, true},
    };
    for (const Case& c : cases) {
        GameHarness h;
        h.store().setInt("goldCount", 100);
        h.store().setInt("pending_gold_count", 50);
        const auto before = SeasonInvariants::storedBalances();
        h.store().setInt("goldCount", c.coinsAfter);
        h.store().setInt("pending_gold_count", c.pendingAfter);
        const auto faults = SeasonInvariants::compareBalances(before);
        EXPECT_EQ(!faults.empty(), c.fault) << c.name;
        if (c.fault) {
            EXPECT_TRUE(anyContains(faults, "goldCount with its pending credit was 150")) << c.name;
        }
    }
}

TEST(Season, TheGamesLaunchPaysAKilledProcessesCreditsOnce) {
    GameHarness h(GameHarness::Options{.runEmptyScene = false});
    h.store().setInt("goldCount", 1000);
    h.store().setInt("pending_gold_count", 70);
    h.store().setInt("booster_count3", 1);
    h.store().setInt("pending_item_count3", 2);
    const auto before = SeasonInvariants::storedBalances();
    GameApplication app;
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();
    EXPECT_EQ(SeasonInvariants::compareBalances(before), std::vector<std::string>{});
    EXPECT_EQ(h.storedInt("pending_gold_count"), 0);
    EXPECT_EQ(h.storedInt("goldCount"), 1070);
    EXPECT_EQ(h.storedInt("booster_count3"), 3);
}

// A running event within its run is no fault; one whose run is over has ended.
TEST(Season, EventsThatRunOrHaveEndedKeepTheInvariant) {
    GameHarness h;
    storeEndTime("jackpot_endTime", nowSeconds() - 60);
    LevelDataManager::setLevel(40);
    ActivityManager::init();
    EXPECT_EQ(SeasonInvariants::checkEvents(), std::vector<std::string>{});
    EXPECT_FALSE(ActivityManager::running().empty());
}

TEST(Season, TheSummaryCoversEveryFeatureOfTheSchedulersTable) {
    GameHarness h;
    const std::vector<SeasonFeature>& features = seasonFeatures();
    for (int type = 0; type < kActivityCount; ++type) {
        EXPECT_EQ(std::count_if(features.begin(), features.end(),
                                [&](const SeasonFeature& f) { return f.activity == type; }),
                  1)
            << "event " << type;
    }
    std::set<std::string> names;
    for (const SeasonFeature& f : features) {
        // Names are given on the command line (--must-open a,b).
        EXPECT_EQ(std::string(f.name).find_first_of(" ,"), std::string::npos) << f.name;
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
    }
    SeasonReport report(features);
    const std::vector<std::string> lines = report.lines();
    ASSERT_EQ(lines.size(), features.size());
    for (std::size_t i = 0; i < features.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(std::string("season: ") + features[i].name + " ", 0), 0u)
            << lines[i];
    }
    EXPECT_EQ(report.neverOpened({"journey", "sale"}),
              (std::vector<std::string>{"journey", "sale"}));
}

// Plays a short season from level 31 over four days; fault, when set, is written into the store
// half-way through; saved, when set, writes the player's saved game before the launch.
struct ShortSeason {
    explicit ShortSeason(const std::function<void()>& fault = nullptr,
                         const std::function<void(GameHarness&)>& saved = nullptr)
        : h(GameHarness::Options{.runEmptyScene = false}) {
        LevelDataManager::setLevel(31);
        if (saved) {
            saved(h);
        }
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        const auto print = [this](const std::string& line) {
            lines.push_back(line);
            if (season) {
                season->record(line);
            }
        };
        Autoplay autoplay(h.java(), kLevels, print);
        Season s(
            autoplay, h.java(),
            {.levels = kLevels, .days = 4, .buy = {18}, .seed = 7, .mustOpen = {}, .stateFile = {}},
            print);
        season = &s;
        const auto start = engine::Clock::wallMillis();
        for (int frame = 0; frame < kFrameLimit && autoplay.afterStep(); ++frame) {
            h.stepFrames(1);
            s.afterStep();
            if (fault && frame == kFaultFrame) {
                fault();
            }
        }
        daysPlayed = s.day() + 1;
        hoursPassed = static_cast<double>(engine::Clock::wallMillis() - start) / 3.6e6;
        passed = s.finish(autoplay.allWon());
        season = nullptr;
    }

    static constexpr int kLevels = 5;
    static constexpr int kFrameLimit = 60 * 60 * 30;
    static constexpr int kFaultFrame = 600;
    GameHarness h;
    GameApplication app;
    Season* season = nullptr;
    std::vector<std::string> lines;
    int daysPlayed = 0;
    double hoursPassed = 0;
    bool passed = false;
};

TEST(Season, AShortSeasonPlaysItsDaysAndOpensTheRunningEvents) {
    ShortSeason run;
    EXPECT_TRUE(run.passed) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.daysPlayed, 4);
    // Three nights passed between the four visits.
    EXPECT_GE(run.hoursPassed, 3 * 24 - 20.0);
    EXPECT_TRUE(anyContains(run.lines, "season: opened ")) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(anyContains(run.lines, "season: 4 days, 0 invariants broken"));
    EXPECT_FALSE(anyContains(run.lines, "season: failed"));
}

// A column of a feature's summary line ("played", "credited"), -1 when it has none.
long long summaryValue(const std::vector<std::string>& lines, const std::string& feature,
                       const std::string& column) {
    for (const std::string& line : lines) {
        const std::size_t at = line.find(" " + column + " ");
        long long value = -1;
        if (line.rfind("season: " + feature + " ", 0) == 0 && at != std::string::npos &&
            std::sscanf(line.c_str() + at + column.size() + 2, "%lld", &value) == 1) {
            return value;
        }
    }
    return -1;
}

MergeOrderData coinOrder(MergeItem first, MergeItem second) {
    MergeOrderData order;
    order.rewardKind = static_cast<int>(GameItem::Coins);
    order.rewardAmount = 4000;
    order.type1 = first.type;
    order.level1 = first.level;
    order.type2 = second.type;
    order.level2 = second.level;
    return order;
}

// A merge season runs with five chests waiting. On the saved board lie a pair whose merge makes
// the first item the first build asks for, and the two items of a coin order (the collection has
// opened three orders). The season's player merges the pair, places the result into the build,
// hands the order in and opens chests, all through the merge screen's touches.
TEST(Season, AShortSeasonPlaysTheMergeBoardIntoItsBuildAndAnOrder) {
    MergeBoardItems board{};
    board[0] = {1, 4};
    board[1] = {1, 4};
    board[10] = {2, 7};
    board[20] = {3, 2};
    ShortSeason run(nullptr, [&](GameHarness& h) {
        storeEndTime("merge_endtime", nowSeconds() + 30 * 86400);
        h.store().setString("merge_plate", formatMergeBoard(board));
        h.store().setInt("merge_chest_count0", 5);
        LayerMergeSet::setUnlocked(1, 7);
        const std::vector<MergeOrderData> orders = {
            coinOrder({2, 7}, {3, 2}), coinOrder({4, 9}, {4, 1}), coinOrder({5, 9}, {6, 1})};
        h.store().setString("merge_order_datas", formatMergeOrders(orders));
        h.store().setInt("merge_order_end", nowSeconds() + 14400);
    });
    EXPECT_TRUE(run.passed) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(anyContains(run.lines, "season: opened merge"));
    EXPECT_GT(summaryValue(run.lines, "merge", "played"), 2);
    EXPECT_GE(summaryValue(run.lines, "merge", "credited"), 4000) << "the order's coins";
    EXPECT_EQ(run.h.storedString("merge_build_finished0").rfind("1*", 0), 0u)
        << "the merged item is placed into the build: "
        << run.h.storedString("merge_build_finished0");
    const auto stored = parseMergeBoard(run.h.storedString("merge_plate"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(std::count(stored->items.begin(), stored->items.end(), MergeItem{2, 7}), 0)
        << "handed in";
    EXPECT_GE(std::count_if(stored->items.begin(), stored->items.end(),
                            [](const MergeItem& item) { return item.type != kMergeEmpty; }),
              6)
        << "a chest spilled its items onto the board";
}

TEST(Season, ABrokenInvariantFailsTheSeasonAndPrintsTheLastEvents) {
    ShortSeason run([] { engine::KeyValueStore::instance().setInt("goldCount", -1); });
    EXPECT_FALSE(run.passed);
    EXPECT_TRUE(anyContains(run.lines, "season: invariant broken: goldCount is -1"));
    const auto failed =
        std::find(run.lines.begin(), run.lines.end(), "season: failed; the last events:");
    ASSERT_NE(failed, run.lines.end());
    EXPECT_EQ(run.lines.end() - failed - 1, static_cast<long>(Season::kKeptEvents));
}

} // namespace
