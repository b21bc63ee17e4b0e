/*
 * Checks the tournament's scoring, timing and payout rules on two levels. Pure functions are
 * called directly with tables of inputs and expected results, the random ones with fixed seeds so
 * that a failure can be repeated. The fixture tests go through the stored state instead: they
 * write keys to the harness's store, drop the matching static cache in LayerTournament and read
 * the results back through its methods. Ranks count from 0 for first place, and 30 means that the
 * player has no place among the thirty opponents.
 */
#include "events/progression/tournament/LayerTournament.h"

#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerInbox.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRun = 172800;

// Accepts 26 + 26 + 10 + 2 = 64 characters, the count the name test expects. The '*' that
// separates stored names is not among them, so a joined list splits back into the same names.
bool inAlphabet(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '#';
}

// --- pure rules ------------------------------------------------------------------------------

TEST(TournamentRulesTest, NamesDrawEveryCharacterOfTheAlphabet) {
    std::mt19937 generator(7);
    std::string seen;
    // 400 names of 9 characters make 3600 draws, about 56 for each character, so one still unseen
    // at the end points to a wrong range rather than bad luck.
    for (int i = 0; i < 400; ++i) {
        const std::string name = tournamentRandomName(generator);
        ASSERT_EQ(name.size(), 9u);
        for (const char c : name) {
            ASSERT_TRUE(inAlphabet(c)) << name;
            if (seen.find(c) == std::string::npos) {
                seen += c;
            }
        }
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(TournamentRulesTest, EndStarsTakeAFactorFromNinetyToOneHundredNinePercent) {
    std::mt19937 generator(11);
    std::vector<int> lowest(30, 1 << 30);
    std::vector<int> highest(30, 0);
    // Base totals are distinct enough at the top to check each one's range through its place.
    const std::vector<int> top{174, 90, 80};
    for (int round = 0; round < 300; ++round) {
        const std::vector<int> stars = tournamentEndStars(LayerTournament::endStars, generator);
        ASSERT_EQ(stars.size(), 30u);
        ASSERT_TRUE(std::is_sorted(stars.begin(), stars.end(), std::greater<>()));
        for (std::size_t i = 0; i < 3; ++i) {
            lowest[i] = std::min(lowest[i], stars[i]);
            highest[i] = std::max(highest[i], stars[i]);
        }
    }
    // Products are cut down to whole stars: 174 x 0.90 = 156.6 gives 156, and 90 x 1.09 = 98.1
    // gives 98.
    EXPECT_EQ(lowest[0], 156);  // 174 x 0.90
    EXPECT_EQ(highest[0], 189); // 174 x 1.09
    EXPECT_EQ(lowest[1], 81);
    EXPECT_EQ(highest[1], 98);
    // The ranges of 90 (81 to 98) and 80 (72 to 87) overlap and sorting can swap the two, so third
    // place is held within bounds, not to exact limits.
    EXPECT_GE(lowest[2], 72);
    EXPECT_LE(highest[2], 87);
}

// Each total is scaled by the part of the run that has passed, then cut down. With a quarter left,
// 174 x 3/4 = 130.5 shows as 130. Time left below 0 or above a whole run gives the full totals.
TEST(TournamentRulesTest, ShownStarsGrowWithTheRun) {
    const std::vector<int> end{174, 90, 3, 1};
    struct Case {
        int left;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {kRun, {0, 0, 0, 0}},        {kRun / 2, {87, 45, 1, 0}}, {1, {173, 89, 2, 0}},
        {0, {174, 90, 3, 1}},        {-1, {174, 90, 3, 1}},      {kRun + 1, {174, 90, 3, 1}},
        {kRun / 4, {130, 67, 2, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tournamentShownStars(end, c.left), c.shown) << c.left;
    }
}

// The rank is the index of the first opponent whose total the player reaches: 59 passes over 60
// and stops at 58, rank 1, while 60 ties the leader and takes rank 0.
TEST(TournamentRulesTest, RankPlacesATieAboveAndNobodyWithoutStars) {
    std::vector<int> shown(30);
    for (int i = 0; i < 30; ++i) {
        shown[static_cast<std::size_t>(i)] = 60 - 2 * i; // 60, 58, ..., 2
    }
    struct Case {
        int player;
        int rank;
    };
    const Case cases[] = {
        {0, 30}, {-3, 30}, {1, 30}, {2, 29}, {3, 29}, {58, 1}, {59, 1}, {60, 0}, {500, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tournamentRank(c.player, shown), c.rank) << c.player;
    }
    EXPECT_EQ(tournamentRank(5, {}), 30);
    EXPECT_EQ(tournamentRank(1, std::vector<int>(30, 0)), 0);
}

// The player's row pushes later opponents down by one: with rank 5, position 5 is the player (-1)
// and position 6 holds opponent 5. Rank 30 lies past the last position, so no opponent moves.
TEST(TournamentRulesTest, BoardPositionsAroundThePlayer) {
    struct Case {
        int pos;
        int rank;
        int opponent;
    };
    const Case cases[] = {
        {0, 0, -1}, {1, 0, 0}, {29, 0, 28}, {4, 5, 4}, {5, 5, -1}, {6, 5, 5}, {29, 30, 29},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tournamentOpponentAt(c.pos, c.rank), c.opponent) << c.pos << " " << c.rank;
    }
}

// The run number's parity picks the amount: rank 9 gets 6000 in run 2 and 6000 / 3 = 2000 in run
// 3. Run 0 counts as even and pays in full.
TEST(TournamentRulesTest, RewardsPayAThirdOnOddRuns) {
    struct Case {
        int rank;
        int run;
        int coins;
    };
    const Case cases[] = {
        {0, 1, 30000}, {0, 2, 90000}, {1, 1, 15000}, {9, 2, 6000}, {9, 3, 2000},
        {10, 2, 0},    {29, 1, 0},    {30, 2, 0},    {-1, 2, 0},   {2, 0, 30000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tournamentReward(c.rank, c.run), c.coins) << c.rank << " " << c.run;
    }
}

// A start needs level 31 and either 172800 s since the stored end or an end more than a whole run
// ahead, which only a changed clock explains. An end of 0 falls under the first condition.
TEST(TournamentRulesTest, StartTest) {
    constexpr int kNow = 1800000000;
    struct Case {
        const char* name;
        int level;
        int end;
        bool due;
    };
    const Case cases[] = {
        {"never started", 31, 0, true},
        {"never started at level 30", 30, 0, false},
        {"running", 31, kNow + 1000, false},
        {"just ended", 31, kNow, false},
        {"172799 s after the end", 31, kNow - 172799, false},
        {"172800 s after the end", 31, kNow - 172800, true},
        {"a whole run ahead", 31, kNow + kRun, false},
        {"clock set back", 31, kNow + kRun + 1, true},
        {"clock set back at level 30", 30, kNow + kRun + 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tournamentStartDue(c.level, c.end, kNow), c.due) << c.name;
    }
}

// Rows are 75 units apart, so at -1110 the first row in view is (1860 - 1110) / 75 = 10. At the
// bottom 1860 / 75 = 24.8, yet row 24 already counts as scrolled away.
TEST(TournamentRulesTest, PinnedRowShowsWhileThePlayersRowIsScrolledAway) {
    // The list at its top (container at -1860) shows rows 0 to 4; at its bottom (0) rows 25 to 29.
    struct Case {
        float y;
        int rank;
        bool visible;
    };
    const Case cases[] = {
        {-1860, 0, false},    {-1860, 4, false},  {-1860, 5, true},   {-1860, 28, true},
        {-1860.7f, 4, false}, {0, 28, false},     {0, 25, false},     {0, 24, true},
        {0, 0, true},         {-1110, 10, false}, {-1110, 14, false}, {-1110, 9, true},
        {-1110, 15, true},    {-1860, 30, true},
    };
    // Rank 30 gives true although no such row exists; hiding the pinned row for a player without a
    // place is left to the board.
    for (const Case& c : cases) {
        EXPECT_EQ(tournamentPinnedRowVisible(c.y, c.rank), c.visible) << c.y << " " << c.rank;
    }
}

// --- the stored state ------------------------------------------------------------------------

class TournamentStateTest : public ::testing::Test {
protected:
    void SetUp() override { LevelDataManager::setLevel(31); }
    void setStars(const std::string& joined) {
        harness.store().setString("tournament_end_stars", joined);
        // An empty vector makes the next rank query load from the store; otherwise totals cached
        // earlier would still be used.
        LayerTournament::vectorStars.clear();
    }
    void setEnd(int end) {
        harness.store().setDouble("tournament_endtime", end);
        LayerTournament::endTime = -1;
    }

    GameHarness harness;
};

TEST_F(TournamentStateTest, ResetStoresThirtyNamesAndSortedEndStars) {
    LayerTournament::reset();
    const std::vector<std::string> names =
        splitString(harness.storedString("tournament_names"), "*");
    ASSERT_EQ(names.size(), 30u);
    for (const std::string& name : names) {
        EXPECT_EQ(name.size(), 9u);
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), inAlphabet)) << name;
    }
    const std::vector<int> stars =
        parseConfigString(harness.storedString("tournament_end_stars"), 0);
    ASSERT_EQ(stars.size(), 30u);
    EXPECT_TRUE(std::is_sorted(stars.begin(), stars.end(), std::greater<>()));
    EXPECT_EQ(harness.storedInt("tournament_idx"), 1);
    EXPECT_EQ(harness.storedInt("tournament_showed"), 0);
    EXPECT_EQ(LayerTournament::getLeftTime(), kRun);
    EXPECT_EQ(LayerTournament::endTime, nowSeconds() + kRun);
    // A fresh process reads back the same names.
    harness.reopenStore();
    // The static list outlives the reopened store, so it must be emptied for the check to prove
    // anything about the stored names.
    LayerTournament::names.clear();
    LayerTournament::loadNames();
    EXPECT_EQ(LayerTournament::names, names);
}

TEST_F(TournamentStateTest, TheBoardShowsThePlayerAtTheirRank) {
    std::string joined = "100";
    for (int i = 1; i < 30; ++i) {
        joined += "*" + std::to_string(100 - 3 * i);
    }
    setStars(joined);
    setEnd(nowSeconds() - 10); // ended: full totals
    harness.store().setString("tournament_names",
                              "n0*n1*n2*n3*n4*n5*n6*n7*n8*n9*n10*n11*n12*n13*n14*"
                              "n15*n16*n17*n18*n19*n20*n21*n22*n23*n24*n25*n26*"
                              "n27*n28*n29");
    setStoredInt("tournament_user_star", 94); // ties the opponent at index 2
    // The opponents have 100, 97, 94, ..., 13. With the player at position 2, opponent 2 moves to
    // position 3 and opponent 28 to position 29, which leaves opponent 29 off the board.
    EXPECT_EQ(LayerTournament::getPlayerRank(), 2);
    EXPECT_EQ(LayerTournament::getEntryName(1), "n1");
    EXPECT_EQ(LayerTournament::getEntryName(2), getStringById(538));
    EXPECT_EQ(LayerTournament::getEntryName(3), "n2");
    EXPECT_EQ(LayerTournament::getOpponentStars(2), 94);
    EXPECT_EQ(LayerTournament::getOpponentStars(3), 94);
    EXPECT_EQ(LayerTournament::getOpponentStars(29), 100 - 3 * 28);
}

TEST_F(TournamentStateTest, StarsCountOnlyWhileTheRunLasts) {
    LayerTournament::reset();
    LayerTournament::addPlayerStars(3);
    EXPECT_EQ(harness.storedInt("tournament_user_star"), 3);
    harness.advanceClock(kRun);
    LayerTournament::addPlayerStars(2);
    EXPECT_EQ(harness.storedInt("tournament_user_star"), 3);
}

// Ties favour the player here too: 191 equals the total at index 9, so rank 9 pays 6000 and the
// mail carries place 10, while 190 gives rank 10, which earns nothing.
TEST(TournamentMailTest, MailPaysTheRankOnceAndSkipsNoStarsAndLowRanks) {
    struct Case {
        const char* name;
        int runIndex;
        int player;
        int mails;
        MailRecord mail;
    };
    // Opponents' totals 200, 199, ..., 171; the run ended at 1000.
    const Case cases[] = {
        {"no stars", 1, 0, 0, {}},
        {"first run, rank 1", 1, 500, 1, {1, 30000, 0, 1000}},
        {"second run, rank 1", 2, 200, 1, {1, 90000, 0, 1000}},
        {"second run, rank 10", 2, 191, 1, {10, 6000, 0, 1000}},
        {"rank 11", 2, 190, 0, {}},
    };
    for (const Case& c : cases) {
        GameHarness fresh;
        LevelDataManager::setLevel(31);
        std::string joined = "200";
        for (int i = 1; i < 30; ++i) {
            joined += "*" + std::to_string(200 - i);
        }
        fresh.store().setString("tournament_end_stars", joined);
        fresh.store().setDouble("tournament_endtime", 1000);
        setStoredInt("tournament_idx", c.runIndex);
        setStoredInt("tournament_user_star", c.player);
        LayerTournament::mailReward();
        // The second call must add no mail, because the first has set the player's stars to 0.
        // They are cleared even when no mail is due, as in the rank 11 case.
        LayerTournament::mailReward();
        ASSERT_EQ(LayerInbox::getMailCount(), c.mails) << c.name;
        if (c.mails) {
            EXPECT_EQ(LayerInbox::getMail(0), c.mail) << c.name;
        }
        EXPECT_EQ(fresh.storedInt("tournament_user_star"), 0) << c.name;
    }
}

TEST_F(TournamentStateTest, TheRankIsTakenAgainstTheLastLoadedStars) {
    setStars("100*90*80*70*60*50*40*30*20*10*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9*9");
    setEnd(nowSeconds() + kRun / 2);
    setStoredInt("tournament_user_star", 60);
    EXPECT_EQ(LayerTournament::getPlayerRank(), 0); // against 50, 45, ...
    harness.advanceClock(kRun);
    // The run is over by now, but the loaded list still holds the halved totals, so 60 keeps
    // beating 50. After the clear the full totals load and 60 ties the one at index 4.
    EXPECT_EQ(LayerTournament::getPlayerRank(), 0); // the cache holds
    LayerTournament::vectorStars.clear();           // a fresh process: full totals
    EXPECT_EQ(LayerTournament::getPlayerRank(), 4);
}

} // namespace

// Stored lists of the wrong length read as far as they go and are reported; a full list is not.
TEST_F(TournamentStateTest, StoredListsOfTheWrongLengthAreReported) {
    struct Case {
        const char* key;
        std::string stored;
        bool reported;
    };
    std::string thirtyStars = "1";
    for (int i = 1; i < 30; ++i) {
        thirtyStars += "*1";
    }
    const Case cases[] = {
        {"tournament_names", "abc*def*ghi", true},
        {"tournament_end_stars", "500*400*300", true},
        {"tournament_end_stars", thirtyStars, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        engine::Diagnostics::clear();
        harness.store().setString(c.key, c.stored);
        LayerTournament::names.clear();
        LayerTournament::vectorStars.clear();
        LayerTournament::loadNames();
        LayerTournament::loadStars(true);
        bool reported = false;
        for (const engine::Diagnostic& d : harness.diagnostics()) {
            // Both lists are loaded in each case, so a report counts only if it names the key
            // under test. In the last case the store still holds the three names from the first.
            reported = reported || (d.category == "store" && d.subject == c.key);
        }
        EXPECT_EQ(reported, c.reported);
    }
}
