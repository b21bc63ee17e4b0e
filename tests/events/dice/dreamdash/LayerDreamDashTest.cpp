/*
 * Tests the static side of LayerDreamDash, which can be used without opening the board: the time
 * window of a run, its reset, the automatic showing, and the dice and ticket counts. Most of this
 * state lives in stored keys, so the tests write keys, call one static method and read the result
 * back. Each table case gets its own GameHarness, so one case does not see the keys of another.
 */
#include "events/dice/dreamdash/LayerDreamDash.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kRun = LayerDreamDash::kRunLength;

// Setting the static end to -1 makes the layer take the end from the store, so the value written
// here is the one that counts. Zero or a negative number puts the end at or before the present.
void startRunWithLeft(int left) {
    LayerDreamDash::endTime = -1;
    storeEndTime("dream_endTime", nowSeconds() + left);
}

// Counts the notices that arrive while the action runs. The observer is removed before returning,
// because its callback refers to a local variable.
int countNotices(const char* name, const std::function<void()>& action) {
    int notices = 0;
    auto& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(&notices, name, [&notices] { ++notices; });
    action();
    centre.removeObserver(&notices, name);
    return notices;
}

TEST(LayerDreamDashTest, AFreshInstallReadsTheDefaults) {
    GameHarness h;
    EXPECT_EQ(LayerDreamDash::getDiceCount(), 3);
    EXPECT_EQ(LayerDreamDash::getTickets(), 0);
    // -1 is the answer for no run, so it must not be read as a number of seconds.
    EXPECT_EQ(LayerDreamDash::getLeftTime(), -1);
    EXPECT_FALSE(LayerDreamDash::bFirstBuy);
}

TEST(LayerDreamDashTest, TheWindowHoldsOneToAWholeRun) {
    struct Case {
        int left;
        int answer;
    };
    // Both ends matter: a full run length left is valid and one second more is not, so an end too
    // far ahead counts as no run. At the other end 1 is the last valid value, and 0 already gives
    // -1.
    const Case cases[] = {{kRun, kRun}, {kRun + 1, -1}, {1, 1}, {0, -1}, {-5, -1}};
    for (const Case& c : cases) {
        GameHarness h;
        startRunWithLeft(c.left);
        EXPECT_EQ(LayerDreamDash::getLeftTime(), c.answer) << c.left;
    }
}

TEST(LayerDreamDashTest, ResetStartsRoundOneAndKeepsWhatTheRunDoesNotOwn) {
    GameHarness h;
    const int now = nowSeconds();
    // A previous run left in round 3, stage 2, with an unpaid round bonus and guides seen.
    const struct {
        const char* key;
        int value;
    } before[] = {
        {"m_arrowIndex", 17},      {"show_reward_times", 2}, {"dice_index", 3},
        {"dice_level_1", 4},       {"dice_level_3", 2},      {"dice_count", 0},
        {"dream_ticket", 11},      {"collect_money", 900},   {"dice_level_old", 3},
        {"gold_star_0", 40},       {"gold_star_2", 70},      {"dream_showtime", 1234},
        {"timeGiftPos", 5},        {"show_dash_tool_3", 24}, {"intervalFirstBuyTime", 99},
        {"showDiceGuideTimes", 2},
    };
    for (const auto& kv : before) {
        setStoredInt(kv.key, kv.value);
    }
    // They all start as true, so a flag that the reset clears can be told from one that it leaves
    // alone.
    for (const char* flag : {"initDeamData", "showDiceLevelAni", "bCompleteAllBoards",
                             "showDreamDashLevelGuide", "showGiftTime", "showDreamDashGuide"}) {
        setStoredBool(flag, true);
    }
    LayerDreamDash::bFirstBuy = true;

    LayerDreamDash::resetData();

    // The reset touches the stage key and star key of the first place only: dice_level_1 and
    // gold_star_0 become 0, while dice_level_3 stays 2 and gold_star_2 stays 70. The dice return
    // to 3, the count of a fresh install.
    const struct {
        const char* key;
        int value;
    } after[] = {
        {"m_arrowIndex", 0},       {"show_reward_times", 0}, {"dice_index", 1},
        {"dice_level_1", 0},       {"dice_level_3", 2},      {"dice_count", 3},
        {"dream_ticket", 0},       {"collect_money", 0},     {"dice_level_old", 0},
        {"gold_star_0", 0},        {"gold_star_2", 70},      {"dream_showtime", 1234},
        {"timeGiftPos", 5},        {"show_dash_tool_3", 24}, {"intervalFirstBuyTime", 99},
        {"showDiceGuideTimes", 2},
    };
    for (const auto& kv : after) {
        // The default of -100 makes an absent key fail, so the reset has to store its zeros and
        // not merely drop the keys.
        EXPECT_EQ(h.storedInt(kv.key, -100), kv.value) << kv.key;
    }
    // The unpaid round bonus and the guides already seen outlive a reset; only the first two flags
    // are cleared.
    const struct {
        const char* key;
        bool value;
    } flags[] = {{"initDeamData", false},      {"showDiceLevelAni", false},
                 {"bCompleteAllBoards", true}, {"showDreamDashLevelGuide", true},
                 {"showGiftTime", true},       {"showDreamDashGuide", true}};
    for (const auto& f : flags) {
        // The opposite of the expected value is the default, so a key that is absent cannot pass.
        EXPECT_EQ(getStoredBool(f.key, !f.value), f.value) << f.key;
    }
    // Ends are stored as absolute times: the run lasts kRun seconds from now and the first timed
    // gift is due after 600.
    EXPECT_EQ(h.store().getDouble("dream_endTime"), now + kRun);
    EXPECT_EQ(h.store().getDouble("giftTime_endTime"), now + 600);
    EXPECT_TRUE(LayerDreamDash::bFirstBuy);
}

TEST(LayerDreamDashTest, AutoShowInTheFirstFifteenSecondsOrWithExactlyTwelveTickets) {
    struct Case {
        const char* name;
        int left;
        int tickets;
        int shownAgo; // 0: never shown
        bool shows;
    };
    // Two reasons to show, each with its limit: 14 s into the run still counts and 15 s does not,
    // and the tickets must be exactly 12. Either way the last showing must be more than 1020 s ago
    // and the run must be inside its window.
    const Case cases[] = {
        {"at the start", kRun, 0, 0, true},
        {"14 s into the run", kRun - 14, 0, 0, true},
        {"15 s into the run", kRun - 15, 0, 0, false},
        {"12 tickets", 5000, 12, 0, true},
        {"13 tickets", 5000, 13, 0, false},
        {"11 tickets", 5000, 11, 0, false},
        {"12 tickets, shown 1020 s ago", 5000, 12, 1020, false},
        {"12 tickets, shown 1021 s ago", 5000, 12, 1021, true},
        {"at the start, shown 1020 s ago", kRun, 0, 1020, false},
        {"12 tickets after the run", 0, 12, 0, false},
        {"12 tickets, end too far ahead", kRun + 1, 12, 0, false},
    };
    for (const Case& c : cases) {
        GameHarness h;
        startRunWithLeft(c.left);
        setStoredInt("dream_ticket", c.tickets);
        // Zero leaves the key unset, which stands for a map that was never shown.
        if (c.shownAgo > 0) {
            setStoredInt("dream_showtime", nowSeconds() - c.shownAgo);
        }
        EXPECT_EQ(LayerDreamDash::shouldAutoShow(), c.shows) << c.name;
    }
}

TEST(LayerDreamDashTest, DiceChangesAndTheirNotice) {
    struct Case {
        const char* name;
        int held;
        std::function<void()> change;
        int dice;
        int notices;
    };
    // addDice stops at zero, so 3 - 5 stores 0 instead of -2, and it posts one notice.
    // setDiceCount stores what it is given, even -2, and posts none, so whoever calls it must have
    // the board redrawn in another way.
    const Case cases[] = {
        {"addDice (-5) on 3 dice", 3, [] { LayerDreamDash::addDice(-5); }, 0, 1},
        {"addDice (4)", 3, [] { LayerDreamDash::addDice(4); }, 7, 1},
        {"setDiceCount stores as given", 3, [] { LayerDreamDash::setDiceCount(-2); }, -2, 0},
        {"setDiceCount of a pack", 2, [] { LayerDreamDash::setDiceCount(22); }, 22, 0},
    };
    for (const Case& c : cases) {
        GameHarness h;
        setStoredInt("dice_count", c.held);
        EXPECT_EQ(countNotices("add_dice_num", c.change), c.notices) << c.name;
        EXPECT_EQ(h.storedInt("dice_count", 3), c.dice) << c.name;
    }
}

TEST(LayerDreamDashTest, EveryTwelveTicketsBecomeThreeDice) {
    struct Case {
        int tickets;
        int dice;
        int keptTickets;
        int notices;
    };
    // With 25 tickets two full dozens give 6 dice on top of the starting 3, which makes 9, and one
    // ticket is kept. The notice is posted once however many dozens are changed, and not at all
    // when there is none, as with 11.
    const Case cases[] = {{11, 3, 11, 0}, {12, 6, 0, 1}, {13, 6, 1, 1}, {25, 9, 1, 1}};
    for (const Case& c : cases) {
        GameHarness h;
        setStoredInt("dream_ticket", c.tickets);
        EXPECT_EQ(countNotices("add_dice_num", [] { LayerDreamDash::convertTickets(); }), c.notices)
            << c.tickets;
        EXPECT_EQ(LayerDreamDash::getDiceCount(), c.dice) << c.tickets;
        EXPECT_EQ(LayerDreamDash::getTickets(), c.keptTickets) << c.tickets;
    }
}

TEST(LayerDreamDashTest, OpensTheStageMapUntilItsGuideWasSeen) {
    GameHarness h;
    // No home scene is needed: the call leaves its request in this static, and the test reads it
    // from there. The start value differs from the layer expected first.
    SceneHome::layerToShow = 0;
    LayerDreamDash::openDreamDash();
    EXPECT_EQ(SceneHome::layerToShow, kLayerDreamDashLevel);
    // Stands in for a visit to the stage map, which sets this flag itself when it shows its guide.
    setStoredBool("showDreamDashLevelGuide", true);
    LayerDreamDash::openDreamDash();
    EXPECT_EQ(SceneHome::layerToShow, kLayerDreamDash);
}

} // namespace
