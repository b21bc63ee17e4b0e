/*
 * Checks ItemManager's rules for stocks, timers, unlock levels, prices and curve points against
 * stored keys and posted notices. The routing test walks a table with a row per item kind:
 * expectOutcome starts a fresh harness, works out the expected result, snapshots the watched keys,
 * makes the grant and compares what changed. The other tests set a level, a clock time or a stored
 * value and read the effect back through the game's own calls. Clock and store come from the
 * harness, so expectations that depend on them are computed only once it exists.
 */
#include "foundation/ItemManager.h"

#include "support/GameHarness.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerLives.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Stored = std::map<std::string, std::string>;

// The notices the inventory and its destinations post, recorded in order.
class NoticeLog {
public:
    // One vector serves all names, which keeps the order across different notices. The handlers
    // keep the bare name pointer, which is fine because it points to a string literal.
    NoticeLog() {
        for (const char* name : kNames) {
            engine::NotificationCenter::getInstance().addObserver(
                this, name, [this, name] { posted.push_back(name); });
        }
    }
    ~NoticeLog() { engine::NotificationCenter::getInstance().removeAllObservers(this); }
    // The registered handlers hold this object's address, so a copy would record nothing itself.
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;

    std::vector<std::string> posted;

private:
    static constexpr const char* kNames[] = {"booster_count_change", "refresh_level_chest",
                                             "refresh_star_chest",   "gold_count_change",
                                             "add_dice_num",         "aisa_dice_changed"};
};

// Every key a grant may write, read as text ("" when absent).
Stored watchedKeys(const GameHarness& h) {
    std::vector<std::string> keys = {
        "goldCount",           "livesNum",   "lose_lives_time", "unlimitied_live_end_time",
        "monopoly_dice_count", "dice_count", "dropFreeCount",   "asiajourney_config"};
    // Both key families are watched for every kind, so a grant written under the wrong kind number
    // shows up as well.
    for (int k = 0; k < kGameItemCount; ++k) {
        keys.push_back("booster_count" + std::to_string(k));
        keys.push_back("unlimitied_booster_end_time" + std::to_string(k));
    }
    Stored stored;
    for (const std::string& key : keys) {
        // An absent key gets no entry at all, so its first write counts as a change whatever the
        // value, even a stored 0.
        if (h.store().has(key)) {
            stored[key] = h.storedString(key);
        }
    }
    return stored;
}

// What a grant should leave behind: only the keys whose text differs from before, with their new
// values, and the notices in posting order.
struct Outcome {
    Stored stored;
    std::vector<std::string> notices;
};

// As a stock it gives 3 + 7 = 10, as coins 5000 + 7 = 5007, and as minutes on a timer 420 s.
constexpr int kAmount = 7;
// The harness clock's game time.
int now() {
    return nowSeconds();
}

Outcome nothing() {
    return {};
}
// The default def is the stock of a first start, before anything is stored.
Outcome count(int kind, int def = 3) {
    return {{{"booster_count" + std::to_string(kind), std::to_string(def + kAmount)}},
            {"booster_count_change"}};
}
// Percent kinds start from 0, so 7 is stored. Kind 35 posts its chest refresh before the booster
// notice, while kind 36 posts its chest refresh alone.
Outcome percent(int kind) {
    Outcome o = count(kind, 0);
    if (kind == 35) {
        o.notices = {"refresh_level_chest", "booster_count_change"};
    } else if (kind == 36) {
        o.notices = {"refresh_star_chest"};
    }
    return o;
}
// The amount counts as minutes, so the stored end is 420 s from now. Timers post none of the
// watched notices.
Outcome timer(int kind) {
    return {{{"unlimitied_booster_end_time" + std::to_string(kind),
              std::to_string(now() + kAmount * 60)}},
            {}};
}
Outcome coins() {
    return {{{"goldCount", std::to_string(5000 + kAmount)}}, {"gold_count_change"}};
}
// Unlimited lives run on a timer of their own and also fill the lives to 5. Because livesNum is
// expected among the changes, a first start must not already have 5 stored there.
Outcome lives() {
    return {{{"unlimitied_live_end_time", std::to_string(now() + kAmount * 60)}, {"livesNum", "5"}},
            {}};
}
Outcome monopoly() {
    return {{{"monopoly_dice_count", std::to_string(3 + kAmount)}}, {}};
}
Outcome dreamDash() {
    return {{{"dice_count", std::to_string(3 + kAmount)}}, {"add_dice_num"}};
}
Outcome jackpot() {
    return {{{"dropFreeCount", std::to_string(kAmount)}}, {}};
}
// The config is 32 numbers joined by "*". The dice go into slot 1 and the rest stay 0, which gives
// "0*7*0*0" and so on.
Outcome journey() {
    std::string config = "0*" + std::to_string(kAmount);
    for (int i = 2; i < 32; ++i) {
        config += "*0";
    }
    return {{{"asiajourney_config", config}}, {"aisa_dice_changed"}};
}
// One grant fans out to kinds 33 to 36 in ascending order. That makes four stored counts and five
// notices, since kind 35 posts two; the order matters to the comparison.
Outcome allPercents() {
    Outcome o;
    for (int k = 33; k <= 36; ++k) {
        const Outcome one = percent(k);
        o.stored.insert(one.stored.begin(), one.stored.end());
        o.notices.insert(o.notices.end(), one.notices.begin(), one.notices.end());
    }
    return o;
}

// Holds functions instead of finished outcomes, because the timer expectations read the clock and
// may only do so once the harness of that check is set up.
struct Route {
    int kind;
    Outcome (*addItem)(int);
    Outcome (*addItemCount)(int);
};

Outcome none(int) {
    return nothing();
}
// count takes a second parameter, and a default argument does not apply through a function
// pointer, so the table needs this one-parameter form.
Outcome counted(int k) {
    return count(k);
}
Outcome percentOf(int k) {
    return percent(k);
}
Outcome timerOf(int k) {
    return timer(k);
}
// Takes the kind only to fit the pointer type in Route; the coin balance has one key whatever the
// kind.
Outcome coinsOf(int) {
    return coins();
}
Outcome livesOf(int) {
    return lives();
}
Outcome monopolyOf(int) {
    return monopoly();
}
Outcome dreamDashOf(int) {
    return dreamDash();
}
Outcome jackpotOf(int) {
    return jackpot();
}
Outcome journeyOf(int) {
    return journey();
}
Outcome allPercentsOf(int) {
    return allPercents();
}

// Where 7 of each kind goes, from a first start, through addItem and through addItemCount.
// Kind 16 credits lives time through both.
const Route kRoutes[] = {
    {0, counted, counted},   {1, counted, counted},     {2, counted, counted},
    {3, counted, counted},   {4, counted, counted},     {5, counted, counted},
    {6, counted, counted},   {7, timerOf, timerOf},     {8, timerOf, timerOf},
    {9, timerOf, timerOf},   {10, timerOf, timerOf},    {11, none, counted},
    {12, none, counted},     {13, none, counted},       {14, coinsOf, coinsOf},
    {15, counted, counted},  {16, livesOf, livesOf},    {17, monopolyOf, monopolyOf},
    {18, timerOf, timerOf},  {19, none, counted},       {20, none, counted},
    {21, none, dreamDashOf}, {22, none, none},          {23, none, jackpotOf},
    {24, none, counted},     {25, none, counted},       {26, none, counted},
    {27, none, counted},     {28, none, counted},       {29, none, counted},
    {30, none, counted},     {31, none, counted},       {32, none, counted},
    {33, none, percentOf},   {34, none, percentOf},     {35, none, percentOf},
    {36, none, percentOf},   {37, none, allPercentsOf}, {38, none, counted},
    {39, none, journeyOf},   {40, none, counted},       {41, none, counted},
    {42, none, counted},     {43, none, counted},
};

// Both comparisons are exact, so an extra key or notice fails just as a missing one does. Only
// keys listed in watchedKeys are seen, so a new destination for grants has to be added there too.
void expectOutcome(void (*grant)(GameItem, int), Outcome (*expect)(int), int kind,
                   const char* how) {
    GameHarness h;
    // Computed before the grant but after the harness is up, so that timers are expected from the
    // same game time the grant will use.
    const Outcome expected = expect(kind);
    const Stored before = watchedKeys(h);
    // Starts listening after the setup, so notices from starting the harness are not counted, and
    // stops before the harness goes away because it is declared later.
    NoticeLog log;
    grant(GameItem(kind), kAmount);
    Stored changed;
    for (const auto& [key, value] : watchedKeys(h)) {
        auto old = before.find(key);
        if (old == before.end() || old->second != value) {
            changed[key] = value;
        }
    }
    EXPECT_EQ(changed, expected.stored) << how << " of kind " << kind;
    EXPECT_EQ(log.posted, expected.notices) << how << " of kind " << kind;
}

} // namespace

TEST(ItemManagerRoutingTest, EveryKindGoesWhereItsRuleSendsIt) {
    // A new kind does not compile until the table grows with it. The check covers the number of
    // rows only, so each row still has to name a different kind.
    static_assert(std::size(kRoutes) == kGameItemCount);
    for (const Route& r : kRoutes) {
        // Each call gets its own harness inside expectOutcome, so the first grant cannot raise the
        // starting value of the second.
        expectOutcome(ItemManager::addItem, r.addItem, r.kind, "addItem");
        expectOutcome(ItemManager::addItemCount, r.addItemCount, r.kind, "addItemCount");
    }
}

TEST(ItemManagerTest, CountsDefaultFloorAndSaturate) {
    GameHarness h;
    // Nothing is stored yet, so these are the first-start values, which depend on the kind. Coins
    // and dice have keys of their own but are read through the same call.
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), 3);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::PercentLevelChestDiscount), 0);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Coins), 5000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::MonopolyDice), 3);

    NoticeLog log;
    // 3 - 5 is floored to 0, and the notice still goes out. The fallback of -1 below tells a
    // stored 0 from a key that was never written.
    ItemManager::addItemCount(GameItem::Hint, -5);
    EXPECT_EQ(h.storedInt("booster_count2", -1), 0);
    EXPECT_EQ(log.posted, std::vector<std::string>{"booster_count_change"});

    // 3 + INT_MAX does not fit an int, so the sum stops at INT_MAX, and a second grant leaves it
    // there. Adding INT_MIN then gives -1, which is floored to 0.
    ItemManager::addItemCount(GameItem::Shuffle, INT_MAX);
    ItemManager::addItemCount(GameItem::Shuffle, INT_MAX);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), INT_MAX);
    ItemManager::addItemCount(GameItem::Shuffle, INT_MIN);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), 0);

    ItemManager::addItemCount(GameItem::AllPercents, 10);
    for (GameItem k : {GameItem::PercentLevelWinCoins, GameItem::PercentLifeRegeneration,
                       GameItem::PercentLevelChestDiscount, GameItem::PercentStarChestDiscount}) {
        EXPECT_EQ(ItemManager::getItemCount(k), 10) << static_cast<int>(k);
    }
}

// Broken stored values as a player's store may hold them, read back through what the game does
// next: a won reward, a spend, a home arrival that starts the events.
TEST(ItemManagerTest, BadStoredValuesReadInRange) {
    const std::string allMinus = "-50*-50*-50*-50*-50*-50*-50*-50*-50*-50*-50*-50*-50*-50*-50";
    // store writes the broken value straight into the store, past the checks of the grant calls;
    // play then does the next game step and returns the number to compare. They are std::function
    // because one of the lambdas captures, which a plain function pointer cannot do.
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<int()> play;
        int expected;
    };
    const Case cases[] = {
        {"a booster count of -50, then 3 won", [] { setStoredInt("booster_count0", -50); },
         [] {
             // The broken count has to be read as 0 before the win is added. With a floor on the
             // sum alone, -50 + 3 = -47 would end as 0 and the player would lose the 3.
             ItemManager::addItemCount(GameItem::Shuffle, 3);
             return ItemManager::getItemCount(GameItem::Shuffle);
         },
         3},
        {"the lowest booster count, read", [] { setStoredInt("booster_count4", INT_MIN); },
         [] { return ItemManager::getItemCount(GameItem::HintTiles); }, 0},
        {"a coin balance of -300, then 100 won", [] { setStoredInt("goldCount", -300); },
         [] {
             // The same rule for coins: -300 counts as 0, so the win is kept whole instead of
             // vanishing into the debt.
             ItemCoins::addCoins(100);
             return ItemCoins::getCoins();
         },
         100},
        {"a coin balance of -300, then 5 spent", [] { setStoredInt("goldCount", -300); },
         [] {
             // The spend starts from 0 and is floored there. Reading through getItemCount also
             // checks that it agrees with the coin balance.
             ItemCoins::addCoins(-5);
             return ItemManager::getItemCount(GameItem::Coins);
         },
         0},
        // From a clean store at level 40 the tournament, the wheel, the magic pair and the shell
        // floors start; one broken count must not hold the others back.
        {"one run count of -50",
         [] { engine::KeyValueStore::instance().setString("activities_valid", "**-50"); },
         [] {
             ActivityManager::init();
             return static_cast<int>(ActivityManager::running().size());
         },
         4},
        {"every run count -50",
         [allMinus] { engine::KeyValueStore::instance().setString("activities_valid", allMinus); },
         [] {
             ActivityManager::init();
             return static_cast<int>(ActivityManager::running().size());
         },
         4},
        {"a run count far out of range",
         [] { engine::KeyValueStore::instance().setString("activities_valid", "*******99999999"); },
         [] {
             // Looks at one event only and turns the answer into 1 or 0 to fit play's int result.
             ActivityManager::init();
             return ActivityManager::isRunning(kActivityTreasureWheel) ? 1 : 0;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        // The level comes before the broken value and before play, because which events start
        // depends on it.
        LevelDataManager::setLevel(40);
        c.store();
        EXPECT_EQ(c.play(), c.expected);
    }
    // The broken run counts are reported.
    {
        GameHarness h;
        engine::KeyValueStore::instance().setString("activities_valid", "**-50");
        ActivityManager::init();
        EXPECT_TRUE(engine::Diagnostics::has("store", "activities_valid"));
    }
}

TEST(ItemManagerTest, KindsOutsideTheTableDoNothing) {
    GameHarness h;
    NoticeLog log;
    // Valid kinds run from 0 to 43, so -1 and 44 are the nearest misses on either side.
    for (int kind : {-1, 44, 1000}) {
        ItemManager::addItem(GameItem(kind), 5);
        ItemManager::addItemCount(GameItem(kind), 5);
        ItemManager::addUnlimitedTime(GameItem(kind), 5);
        EXPECT_EQ(ItemManager::getItemCount(GameItem(kind)), 0);
        EXPECT_FALSE(ItemManager::isUnlimitedActive(GameItem(kind)));
        EXPECT_FALSE(ItemManager::isItemUnlocked(GameItem(kind)));
        EXPECT_EQ(ItemManager::getBoosterPrice(GameItem(kind)), 0);
    }
    EXPECT_TRUE(log.posted.empty());
    // Keys are made by appending the kind number, so an unchecked -1 would have left exactly this
    // key behind.
    EXPECT_FALSE(h.store().has("booster_count-1"));
}

TEST(ItemManagerTest, UnlimitedTimersExtendFromTheirEndOrFromNow) {
    GameHarness h;
    const int t0 = nowSeconds();
    // 15 minutes become 900 s, stored under kind 7. Asking about the booster itself, kind 3, reads
    // that same timer, so both kinds report the same time left.
    ItemManager::addItemCount(GameItem::UnlimitedLightning, 15);
    EXPECT_EQ(h.storedInt("unlimitied_booster_end_time7"), t0 + 900);
    EXPECT_TRUE(ItemManager::isUnlimitedActive(GameItem::Lightning));
    EXPECT_EQ(ItemManager::getUnlimitedSecondsLeft(GameItem::Lightning), 900);
    EXPECT_EQ(ItemManager::getUnlimitedSecondsLeft(GameItem::UnlimitedLightning), 900);

    h.advanceClock(800); // 100 s left
    // New time is added to the current end, not to now: 100 s left + 900 s gives 1000 s. Counting
    // from now would lose the 100 s already owned.
    ItemManager::addItemCount(GameItem::UnlimitedLightning, 15);
    EXPECT_EQ(h.storedInt("unlimitied_booster_end_time7"), t0 + 1800);
    EXPECT_EQ(ItemManager::getUnlimitedSecondsLeft(GameItem::Lightning), 1000);

    // Now equals the stored end, t0 + 1800. The end itself no longer counts as active.
    h.advanceClock(1000); // expired exactly
    EXPECT_FALSE(ItemManager::isUnlimitedActive(GameItem::Lightning));
    EXPECT_EQ(ItemManager::getUnlimitedSecondsLeft(GameItem::Lightning), 0);
    ItemManager::addItemCount(GameItem::UnlimitedLightning, 1);
    EXPECT_EQ(h.storedInt("unlimitied_booster_end_time7"), nowSeconds() + 60);

    // This call takes seconds, not minutes, and a negative amount shortens the timer: 60 - 30
    // leaves 30.
    ItemManager::addUnlimitedTime(GameItem::UnlimitedLightning, -30);
    EXPECT_EQ(ItemManager::getUnlimitedSecondsLeft(GameItem::Lightning), 30);
    // No mapping here: kind 3's own timer, which nothing reads.
    ItemManager::addUnlimitedTime(GameItem::Lightning, 500);
    EXPECT_EQ(h.storedInt("unlimitied_booster_end_time3"), nowSeconds() + 500);
    EXPECT_EQ(ItemManager::getUnlimitedSecondsLeft(GameItem::Lightning), 30);
}

// The free use holds on the unlocking level alone: Shuffle has it at 6 and no longer at 7. It is
// not given to every kind, since Lightning at 11 and the two priced boosters at 23 and 5 open
// without it. Each case starts with no timer stored, so an active result here comes from the
// level.
TEST(ItemManagerTest, UnlockLevelsAndTheFreeUseOnTheUnlockingLevel) {
    struct Case {
        int level;
        GameItem kind;
        bool unlocked, unlimited;
    };
    const Case cases[] = {
        {5, GameItem::Shuffle, false, false},
        {6, GameItem::Shuffle, true, true},
        {7, GameItem::Shuffle, true, false},
        {3, GameItem::Hint, false, false},
        {4, GameItem::Hint, true, true},
        {5, GameItem::Hint, true, false},
        {21, GameItem::Rocket, true, true},
        {31, GameItem::Flashlight, true, true},
        {30, GameItem::Flashlight, false, false},
        {11, GameItem::Lightning, true, false},
        {23, GameItem::PricedBooster11, true, false},
        {5, GameItem::PricedBooster12, true, false},
        {4, GameItem::PricedBooster12, false, false},
        {1760, GameItem::Coins, false, false},
    };
    for (const Case& c : cases) {
        GameHarness h;
        LevelDataManager::setLevel(c.level);
        EXPECT_EQ(ItemManager::isItemUnlocked(c.kind), c.unlocked)
            << "kind " << static_cast<int>(c.kind) << " at level " << c.level;
        EXPECT_EQ(ItemManager::isUnlimitedActive(c.kind), c.unlimited)
            << "kind " << static_cast<int>(c.kind) << " at level " << c.level;
    }
    GameHarness h;
    // An unlock level of 0 does not mean open from the start: Coins reports 0 here and is still
    // locked at level 1760 above.
    const std::pair<GameItem, int> unlocks[] = {{GameItem::Shuffle, 6},
                                                {GameItem::Rocket, 21},
                                                {GameItem::Hint, 4},
                                                {GameItem::Lightning, 11},
                                                {GameItem::HintTiles, 12},
                                                {GameItem::RocketTiles, 15},
                                                {GameItem::BucketTiles, 18},
                                                {GameItem::PricedBooster11, 23},
                                                {GameItem::PricedBooster12, 5},
                                                {GameItem::Flashlight, 31},
                                                {GameItem::Coins, 0},
                                                {GameItem::UnlimitedLightning, 0}};
    for (const auto& [kind, level] : unlocks) {
        EXPECT_EQ(ItemManager::getUnlockLevel(kind), level) << static_cast<int>(kind);
    }
}

TEST(ItemManagerTest, BoosterPricesByLevelBand) {
    struct Case {
        GameItem kind;
        std::vector<std::pair<int, int>> levelPrice;
    };
    // Several pairs sit on both sides of a price step, and the first level of a band already pays
    // the new price: Shuffle costs 1500 at 13 and 3000 at 14. The steps differ between kinds, so a
    // change to one kind's bands needs its own pairs. A price exists below the unlock level too,
    // as Rocket costs 2500 at level 1 but opens at 21.
    const Case cases[] = {
        {GameItem::Shuffle,
         {{13, 1500},
          {14, 3000},
          {65, 3000},
          {66, 4500},
          {105, 6000},
          {1499, 6000},
          {1500, 12000}}},
        {GameItem::Rocket, {{1, 2500}, {14, 5000}, {104, 8000}, {105, 10000}, {1760, 20000}}},
        {GameItem::PricedBooster11, {{1, 2500}, {1500, 20000}}},
        {GameItem::Hint, {{13, 2000}, {14, 2500}, {66, 3500}, {105, 4000}, {1500, 8000}}},
        {GameItem::Lightning,
         {{65, 500}, {66, 800}, {105, 1000}, {200, 1500}, {625, 2000}, {998, 2000}, {999, 2500}}},
        {GameItem::HintTiles,
         {{1, 800}, {66, 1200}, {199, 1500}, {624, 2000}, {625, 3000}, {999, 3500}}},
        {GameItem::RocketTiles,
         {{1, 1000}, {66, 1500}, {105, 2500}, {200, 2500}, {625, 3000}, {999, 4000}}},
        {GameItem::BucketTiles, {{65, 1000}, {999, 4000}}},
        {GameItem::Flashlight, {{104, 1500}, {105, 2500}}},
        {GameItem::PricedBooster12, {{1, 7000}, {1760, 7000}}},
        {GameItem::Coins, {{1, 0}, {1760, 0}}},
        {GameItem::LivesRefill, {{100, 0}}},
    };
    // One harness is enough because the price follows the level set just before the call, also
    // when the level drops again for the next kind.
    GameHarness h;
    for (const Case& c : cases) {
        for (const auto& [level, price] : c.levelPrice) {
            LevelDataManager::setLevel(level);
            EXPECT_EQ(ItemManager::getBoosterPrice(c.kind), price)
                << "kind " << static_cast<int>(c.kind) << " at level " << level;
        }
    }
}

TEST(ItemManagerTest, UnlimitedLivesFromBothGrantsExtendTheLivesTimer) {
    GameHarness h;
    // Starts below the full 5, so that the refill by the first grant can be seen.
    LayerLives::setLives(2);
    ItemManager::addItem(GameItem::UnlimitedLives, 30);
    EXPECT_EQ(LayerLives::getUnlimitedLeftTime(), 1800);
    EXPECT_EQ(LayerLives::getLives(), 5);
    // The clock has not moved, so the second 30 minutes must add up to 1800 + 1800 = 3600 s,
    // although they come through the other call.
    ItemManager::addItemCount(GameItem::UnlimitedLives, 30);
    EXPECT_EQ(LayerLives::getUnlimitedLeftTime(), 3600);
    // The lives timer has its own key, and nothing may appear under the booster timer key of kind
    // 16.
    EXPECT_FALSE(h.store().has("unlimitied_booster_end_time16"));
}

TEST(ItemManagerTest, CurveControlPointsPushTheMidpointSideways) {
    GameHarness h;
    const engine::Vec2 from(100, 100);
    const engine::Vec2 to(100, 500); // straight up: the side is along x
    // The curve functions draw from std::rand, so the test seeds it, repeats their draws itself
    // and seeds it again before each call. This ties the test to the number and order of the
    // draws, kx first.
    for (unsigned seed : {1u, 2u, 3u, 99u}) {
        std::srand(seed);
        // Gives 0.3 to 0.7 in steps of 0.1. Over the distance of 400 the sideways push is kx *
        // 200, from 60 to 140, so the right point lies between x = 160 and x = 240.
        const float kx = static_cast<float>(std::rand() % 5) * 0.1f + 0.3f;
        const float ky = static_cast<float>(std::rand() % 5) * 0.1f + 0.3f;
        std::srand(seed);
        const engine::Vec2 right = ItemManager::curveControlPoint(from, to);
        std::srand(seed);
        const engine::Vec2 left = ItemManager::curveControlPointMirrored(from, to);
        std::srand(seed);
        const engine::Vec2 coins = ItemCoins::curveControlPointMirrored(from, to);
        // a = 90 - 90 = 0 degrees to the right, 180 to the left; sin a is (about) 0 either way.
        EXPECT_NEAR(right.x, 100 + kx * 400 * 0.5f, 1e-2) << seed;
        EXPECT_NEAR(right.y, 300, 1e-2) << seed;
        EXPECT_NEAR(left.x, 100 - kx * 400 * 0.5f, 1e-2) << seed;
        EXPECT_NEAR(left.y, 300, 1e-2) << seed;
        // An exact comparison works because the same seed gives the same draws; it requires the
        // coin version of the curve to stay in step with the item version.
        EXPECT_EQ(coins, left);
        (void)ky;
    }
}
