// The season mode of the host: its invariant checker on small crafted stores, its summary table
// against the scheduler's table, and a short season played through the real game.

#include "host/season/Season.h"
#include "engine/Clock.h"
#include "engine/Diagnostics.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameApplication.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "host/Autoplay.h"
#include "host/season/SeasonFeature.h"
#include "host/season/SeasonInvariants.h"
#include "host/season/SeasonReport.h"
#include "scenes/LayerCoinStore.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Plays a short season from level 31 over four days, buying the products of buy; before, when
// set, makes the store the earlier days left; fault, when set, is written into the store half-way
// through.
struct ShortSeason {
    struct Setup {
        std::set<int> buy = {18};
        std::function<void()> before;
        std::function<void()> fault;
    };

    explicit ShortSeason(const std::function<void()>& fault = nullptr)
        : ShortSeason(Setup{.buy = {18}, .before = nullptr, .fault = fault}) {}

    explicit ShortSeason(const Setup& setup) : h(GameHarness::Options{.runEmptyScene = false}) {
        LevelDataManager::setLevel(31);
        if (setup.before) {
            setup.before();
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
        Season s(autoplay, h.java(),
                 {.levels = kLevels,
                  .days = 4,
                  .buy = setup.buy,
                  .seed = 7,
                  .mustOpen = {},
                  .stateFile = {}},
                 print);
        season = &s;
        const auto start = engine::Clock::wallMillis();
        for (int frame = 0; frame < kFrameLimit && autoplay.afterStep(); ++frame) {
            h.stepFrames(1);
            s.afterStep();
            if (setup.fault && frame == kFaultFrame) {
                setup.fault();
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

// The event of type runs from the season's start, as the scheduler would have started it.
void startEvent(int type, void (*reset)()) {
    storeEndTime(ActivityManager::endKeyOf(type),
                 nowSeconds() + ActivityManager::runLengthOf(type) - 60);
    if (reset != nullptr) {
        reset();
    }
}

// The summary row of a feature and one of its columns.
std::string rowOf(const std::vector<std::string>& lines, const std::string& feature) {
    const std::string head = "season: " + feature + " ";
    for (const std::string& line : lines) {
        if (line.rfind(head, 0) == 0 && line.find(" ran ") != std::string::npos) {
            return line;
        }
    }
    return {};
}

long long columnOf(const std::string& row, const std::string& column) {
    const std::size_t at = row.find(" " + column + " ");
    return at == std::string::npos ? -1 : std::stoll(row.substr(at + column.size() + 2));
}

// Each shop that runs sells its product once, through its own screen, and that screen waits for
// the delivery, so its row counts the purchase and what the delivery credited.
TEST(Season, AShortSeasonBuysARunningShopsProductOnceAndCountsItsDelivery) {
    struct Case {
        const char* feature;
        std::set<int> buy;
        std::function<void()> before;
        const char* deliveryPopup;
        std::function<bool()> delivered;
    };
    const Case cases[] = {
        {"wonder-deals",
         {46},
         [] { startEvent(kActivityWonderDeals, &LayerWonderDeals::reset); },
         "LayerWonderDealsComplete",
         // The free deals before it were taken, the paid one bought and the chain moved past it.
         [] { return LayerWonderDeals::getFirstDeal() > 4; }},
        {"magical-sale",
         {30},
         [] {
             startEvent(kActivityMagicalSale, &LayerMagicalSale::reset);
             // Two tiers reached on earlier days, and a won level's stars for the third.
             LayerMagicalSale::saveConfigs({2, 0, 3, 2});
         },
         "LayerMagicalSaleComplete",
         [] { return true; }},
        {"flower-sale",
         {34},
         [] { startEvent(kActivityFlowerSale, &LayerFlowerSale::reset); },
         "LayerFlowerSaleComplete",
         [] { return LayerFlowerSale::getBoughtCount(0) == 1; }},
        {"treasure-express",
         {32, 33},
         [] {
             startEvent(kActivityTreasureExpress, &LayerTreasureExpress::reset);
             // Tickets for a whole train.
             LayerTreasureExpress::addTickets(3 * kExpressSpinCost);
         },
         "LayerSaleTreasureExpressComplete",
         [] { return true; }},
    };
    for (const Case& c : cases) {
        ShortSeason run({.buy = c.buy, .before = c.before, .fault = nullptr});
        EXPECT_TRUE(run.passed) << c.feature << ": " << ::testing::PrintToString(run.lines);
        const std::string row = rowOf(run.lines, c.feature);
        EXPECT_EQ(columnOf(row, "paid"), 1) << c.feature << ": " << row;
        EXPECT_GT(columnOf(row, "credited"), 0) << c.feature << ": " << row;
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(),
                             std::string("popup: ") + c.deliveryPopup),
                  1)
            << c.feature;
        EXPECT_TRUE(c.delivered()) << c.feature;
        for (int product : c.buy) {
            EXPECT_FALSE(LayerCoinStore::hasUndeliveredPurchase(product)) << c.feature;
        }
    }
}

// A drop without a free drop costs coins, and the tickets become free drops on a won level: the
// season drops the free drops only, so the jackpot never takes coins.
TEST(Season, AShortSeasonDropsTheJackpotsFreeDropsOnly) {
    ShortSeason run({.buy = {},
                     .before =
                         [] {
                             startEvent(kActivityJackpot, nullptr);
                             SceneJackpot::addTickets(2);
                         },
                     .fault = nullptr});
    EXPECT_TRUE(run.passed) << ::testing::PrintToString(run.lines);
    const std::string row = rowOf(run.lines, "jackpot");
    EXPECT_GT(columnOf(row, "opened"), 0) << row;
    EXPECT_GE(columnOf(row, "credited"), 0) << row;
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
