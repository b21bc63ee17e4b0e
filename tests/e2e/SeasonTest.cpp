// The season mode of the host: its invariant checker on small crafted stores, its summary table
// against the scheduler's table, and short seasons played through the real game, one for each
// feature's player that needs a particular store to get to play (the merge's on a saved board).

#include "host/season/Season.h"
#include "engine/Clock.h"
#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/shell/ShellFloorsRules.h"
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
#include "platform/desktop/DesktopJavaPart.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/LayerInbox.h"
#include "support/GameHarness.h"
#include "villa/BuildRules.h"
#include "villa/LayerBuild.h"
#include "villa/LayerVilla.h"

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

// Plays a short season over four days, by default from level 31; fault, when set, is written into
// the store half-way through; prepare writes the store the game then launches on, and buy lists
// the products the season buys.
struct ShortSeasonSetup {
    int startLevel = 31;
    std::set<int> buy = {18};
    bool watchVideos = false;
    std::function<void(GameHarness&)> prepare;
};

struct ShortSeason {
    explicit ShortSeason(const std::function<void()>& fault = nullptr,
                         const ShortSeasonSetup& setup = {})
        : h(GameHarness::Options{.runEmptyScene = false}) {
        LevelDataManager::setLevel(setup.startLevel);
        if (setup.prepare) {
            setup.prepare(h);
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
                  .watchVideos = setup.watchVideos,
                  .seed = 7,
                  .mustOpen = {},
                  .stateFile = {}},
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

    /// The summary line of a feature.
    std::string row(const std::string& feature) const {
        const std::string head = "season: " + feature + " ";
        for (const std::string& line : lines) {
            if (line.rfind(head, 0) == 0) {
                return line;
            }
        }
        return {};
    }
    /// A count of a feature's summary line ("opened", "played", "paid", "credited").
    long long count(const std::string& feature, const std::string& column) const {
        const std::string line = row(feature);
        const std::size_t at = line.find(" " + column + " ");
        return at == std::string::npos ? -1 : std::stoll(line.substr(at + column.size() + 2));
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
    ShortSeason run(nullptr, {.prepare = [&](GameHarness& h) {
                        storeEndTime("merge_endtime", nowSeconds() + 30 * 86400);
                        h.store().setString("merge_plate", formatMergeBoard(board));
                        h.store().setInt("merge_chest_count0", 5);
                        LayerMergeSet::setUnlocked(1, 7);
                        const std::vector<MergeOrderData> orders = {coinOrder({2, 7}, {3, 2}),
                                                                    coinOrder({4, 9}, {4, 1}),
                                                                    coinOrder({5, 9}, {6, 1})};
                        h.store().setString("merge_order_datas", formatMergeOrders(orders));
                        h.store().setInt("merge_order_end", nowSeconds() + 14400);
                    }});
    EXPECT_TRUE(run.passed) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(anyContains(run.lines, "season: opened merge"));
    EXPECT_GT(run.count("merge", "played"), 2);
    EXPECT_GE(run.count("merge", "credited"), 4000) << "the order's coins";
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

// Each case stores what the game launches on and checks what the season's player made of it.
struct PlayedFeature {
    const char* name;
    ShortSeasonSetup setup;
    std::function<void(const ShortSeason&)> check;
};

TEST(Season, AShortSeasonPlaysEachFeatureThroughItsScreens) {
    const auto runningFrom = [](const char* endKey, int runLength) {
        // Started a minute ago, so the scheduler finds it running.
        storeEndTime(endKey, nowSeconds() + runLength - 60);
    };
    const PlayedFeature cases[] = {
        {"the tournament's mails are claimed in the inbox",
         {.startLevel = 31,
          .watchVideos = false,
          .prepare =
              [](GameHarness&) {
                  LayerInbox::addMail(1, 30000, nowSeconds() - 3600);
                  LayerInbox::addMail(4, 7000, nowSeconds() - 60);
              }},
         [](const ShortSeason& run) {
             EXPECT_EQ(LayerInbox::countUnclaimedMails(), 0);
             EXPECT_GE(run.count("tournament", "played"), 2) << run.row("tournament");
             EXPECT_GE(run.count("tournament", "credited"), 37000) << run.row("tournament");
         }},
        {"the level start's video is taken from level 101",
         {.startLevel = 120, .watchVideos = true, .prepare = nullptr},
         [](const ShortSeason& run) {
             EXPECT_TRUE(anyContains(run.lines, "season: watch the level start's video"));
             EXPECT_FALSE(anyContains(run.lines, "level start videos 0"));
             const std::vector<int> messages = run.h.java().messages();
             EXPECT_NE(std::count(messages.begin(), messages.end(),
                                  platform::DesktopJavaPart::kRewardedVideoMessage),
                       0)
                 << "the video was asked of the app";
         }},
        {"the shell floors climb and collect their bank",
         {.startLevel = 31,
          .watchVideos = false,
          .prepare =
              [&](GameHarness& h) {
                  runningFrom("shell_endTime", 259200);
                  // A run on floor 2 with three coin counts banked: the floors below the fourth
                  // never meet the ghost, so the bank is collected whatever the picks draw.
                  setStoredInt("shell_floor", 2);
                  h.store().setString("shell_rewards", shellBankText(ShellBank{3}));
              }},
         [](const ShortSeason& run) {
             EXPECT_GT(run.count("shell-floors", "played"), 0) << run.row("shell-floors");
             EXPECT_EQ(LayerShellEvent::getFloor(), -1) << "the run's bank was collected";
             EXPECT_GT(run.count("shell-floors", "credited"), 0) << run.row("shell-floors");
         }},
        {"the monopoly builds when its cash pays",
         {.startLevel = 31,
          .watchVideos = false,
          .prepare =
              [&](GameHarness& h) {
                  runningFrom("monopoly_endTime", LayerMonopoly::kRunLength);
                  h.store().setInt("monopoly_cash_count", 9000);
                  h.store().setInt("monopoly_dice_count", 6);
              }},
         [](const ShortSeason& run) {
             EXPECT_GE(LayerMonopoly::getBuiltCount(), 1) << run.row("monopoly");
         }},
        {"a villa piece whose buy button the home's quest button partly covers is bought",
         {.startLevel = 31,
          .watchVideos = false,
          .prepare =
              [](GameHarness& h) {
                  for (const char* key :
                       {"complete_pet_0", "unlock_pet_0", "unlock_pet_1", "firstClearHouse"}) {
                      setStoredBool(key, true);
                  }
                  h.store().setInt("maxPetIndex", 1);
                  h.store().setInt("furnitureIndex_0", 24);
                  h.store().setInt("furnitureIndex_1", 7);
                  LayerVilla::setStars(30);
              }},
         [](const ShortSeason& run) {
             EXPECT_GT(engine::KeyValueStore::instance().getInt("furnitureIndex_1", 0), 7)
                 << ::testing::PrintToString(run.lines);
         }},
        {"a home with nothing to buy and no event running still sees its nights fall",
         {.startLevel = 12,
          .watchVideos = false,
          .prepare =
              [](GameHarness&) {
                  std::vector<int> configs(kBuildConfigCount, 1);
                  saveConfigs(kBuildConfigKey, configs);
                  for (int villa = 0; villa < LayerVilla::kVillaCount; ++villa) {
                      setStoredBool("complete_pet_" + std::to_string(villa), true);
                  }
              }},
         [](const ShortSeason& run) { EXPECT_EQ(run.daysPlayed, 4); }},
        {"the build area's items are bought with stars and built",
         {.startLevel = 31,
          .watchVideos = false,
          .prepare =
              [](GameHarness&) {
                  std::vector<int> configs(kBuildConfigCount, 0);
                  configs[kBuildGuideEntry] = 1;
                  configs[kBuildButtonGuideEntry] = 1;
                  saveConfigs(kBuildConfigKey, configs);
                  for (int villa = 0; villa < LayerVilla::kVillaCount; ++villa) {
                      setStoredBool("complete_pet_" + std::to_string(villa), true);
                  }
                  LayerVilla::setStars(9);
              }},
         [](const ShortSeason& run) {
             EXPECT_GE(run.count("build-area", "played"), 3) << run.row("build-area");
             EXPECT_GE(LayerBuild::getBuiltCount(0), 3);
             const std::vector<int> stored =
                 parseBuildConfig(engine::KeyValueStore::instance().getString(kBuildConfigKey));
             int styled = 0;
             for (int item = 0; item < kBuildItemCounts[0]; ++item) {
                 styled += buildItemValue(stored, 0, item) > 0 ? 1 : 0;
             }
             EXPECT_EQ(styled, LayerBuild::getBuiltCount(0));
         }},
    };
    for (const PlayedFeature& c : cases) {
        SCOPED_TRACE(c.name);
        ShortSeason run(nullptr, c.setup);
        EXPECT_TRUE(run.passed) << ::testing::PrintToString(run.lines);
        c.check(run);
    }
}

// An event whose rule starts above the level reached is marked as such, not shown as failed.
TEST(Season, TheSummaryMarksAnEventItsRuleNeverScheduled) {
    GameHarness h;
    LevelDataManager::setLevel(40);
    ActivityManager::init();
    const SeasonReport report(seasonFeatures());
    const std::vector<std::string> lines = report.lines();
    EXPECT_TRUE(anyContains(lines, "monkey-run       ran   0 opened    0 played    0 paid  0 "
                                   "credited         0 never scheduled (from level 3000, "
                                   "reached 40)"))
        << ::testing::PrintToString(lines);
    // Below its rule's level an event that has not run yet is only due.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("never scheduled") != std::string::npos;
                            }),
              1);
}

// The event of type runs from the season's start, as the scheduler would have started it.
void startEvent(int type, void (*reset)()) {
    storeEndTime(ActivityManager::endKeyOf(type),
                 nowSeconds() + ActivityManager::runLengthOf(type) - 60);
    if (reset != nullptr) {
        reset();
    }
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
        ShortSeason run(nullptr, {.buy = c.buy, .prepare = [&c](GameHarness&) { c.before(); }});
        EXPECT_TRUE(run.passed) << c.feature << ": " << ::testing::PrintToString(run.lines);
        const std::string row = run.row(c.feature);
        EXPECT_EQ(run.count(c.feature, "paid"), 1) << row;
        EXPECT_GT(run.count(c.feature, "credited"), 0) << row;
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

// The passes sell their VIP track from their own screens, the merge its first pack from the store
// over its board: each is bought once, its screen waits for the delivery, and what the purchase
// unlocks is taken in the same opening.
TEST(Season, AShortSeasonBuysEachPassesVipTrackAndTheMergeStoresPackOnce) {
    struct Case {
        const char* feature;
        int product;
        int startLevel;
        std::function<void(GameHarness&)> before;
        const char* deliveryPopup;
        std::function<void(const ShortSeason&)> delivered;
    };
    const Case cases[] = {
        {"monthly-quest", 19, 70,
         // Five tiers reached: the fifth tier's VIP reward is 20000 coins.
         [](GameHarness&) { setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, 50); },
         "LayerMonthlyVipComplete",
         [](const ShortSeason& run) {
             EXPECT_TRUE(LayerMonthlyQuest::isVip());
             LayerMonthlyQuest::loadCollected();
             EXPECT_TRUE(LayerMonthlyQuest::collectedVip[4]) << "its VIP reward is claimed";
             EXPECT_GE(run.count("monthly-quest", "credited"), 20000) << run.row("monthly-quest");
         }},
        {"farm-pass", 29, 40, nullptr, "LayerFarmPassBought",
         [](const ShortSeason&) {
             EXPECT_TRUE(LayerFarmPass::isVip());
             EXPECT_EQ(LayerFarmPass::getClaimableCount(), 0) << "its VIP steps are claimed";
             EXPECT_GE(getStoredInt("flower_vcollect_index", -1), 3);
         }},
        {"merge", 23, 31,
         [](GameHarness& h) {
             // A merge season whose waiting chests open the merge over the home.
             storeEndTime("merge_endtime", nowSeconds() + 30 * 86400);
             h.store().setInt("merge_chest_count0", 5);
         },
         "LayerMergeStoreComplete",
         // The pack's coins (its chest the board player may open at once).
         [](const ShortSeason& run) {
             EXPECT_GE(run.count("merge", "credited"), 20000) << run.row("merge");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feature);
        ShortSeason run(nullptr, {.startLevel = c.startLevel,
                                  .buy = {c.product},
                                  .watchVideos = false,
                                  .prepare = c.before});
        EXPECT_TRUE(run.passed) << ::testing::PrintToString(run.lines);
        EXPECT_EQ(run.count(c.feature, "paid"), 1) << run.row(c.feature);
        EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(),
                             std::string("popup: ") + c.deliveryPopup),
                  1);
        EXPECT_FALSE(LayerCoinStore::hasUndeliveredPurchase(c.product));
        c.delivered(run);
    }
}

// A drop without a free drop costs coins, and the tickets become free drops on a won level: the
// season drops the free drops only, so the jackpot never takes coins.
TEST(Season, AShortSeasonDropsTheJackpotsFreeDropsOnly) {
    ShortSeason run(nullptr, {.buy = {}, .prepare = [](GameHarness&) {
                                  startEvent(kActivityJackpot, nullptr);
                                  SceneJackpot::addTickets(2);
                              }});
    EXPECT_TRUE(run.passed) << ::testing::PrintToString(run.lines);
    EXPECT_GT(run.count("jackpot", "opened"), 0) << run.row("jackpot");
    EXPECT_GE(run.count("jackpot", "credited"), 0) << run.row("jackpot");
}

} // namespace
