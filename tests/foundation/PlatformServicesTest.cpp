/*
 * Checks the free functions that wrap the clock, the key-value store, text parsing and formatting,
 * sound, random numbers, and the screen and ad rules. Most tests walk a table of inputs and
 * expected results and name the failing row in the message. Where time, stored values or the
 * player's level matter, a GameHarness is created first, and the test sets that state through it
 * or through the wrappers before calling the function. The config tests build on one another:
 * pieces are parsed from text, then saved and loaded through the store.
 */
#include "foundation/PlatformServices.h"

#include "assets/StringTableData.h"
#include "foundation/LevelDataManager.h"
#include "support/GameHarness.h"

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/RandomDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// A date and time with the value nowSeconds() must give for it, counted from the start of 2000.
struct DateCase {
    int year, month, day, hour, minute, second;
    int expected;
};

// The value is (year - 2000) * 366 days plus the time since the start of that year. It grows with
// the date but is not evenly spaced: from the last second of 2001 to the first of 2002 it jumps by
// 86401 instead of 1. Dates before 2000 come out negative.
TEST(GameClockTest, CountsEveryYearAs366Days) {
    constexpr int kYear = 366 * 86400;
    const DateCase cases[] = {
        {2000, 1, 1, 0, 0, 0, 0},
        {2000, 12, 31, 23, 59, 59, kYear - 1}, // a leap year fills its 366 days
        {2001, 1, 1, 0, 0, 0, kYear},
        {2001, 12, 31, 23, 59, 59, kYear + 364 * 86400 + 86399}, // 365 days: one day unused
        {2002, 1, 1, 0, 0, 0, 2 * kYear},
        {2027, 1, 4, 10, 0, 0, 27 * kYear + 3 * 86400 + 36000},
        {1999, 12, 31, 23, 59, 59, -kYear + 364 * 86400 + 86399},
    };
    GameHarness h;
    for (const DateCase& c : cases) {
        h.setDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(nowSeconds(), c.expected) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(GameClockTest, CalendarFieldsFollowTheClock) {
    GameHarness h;
    h.setDateTime(2024, 12, 31, 23, 58, 7);
    EXPECT_EQ(currentMonth(), 12);
    EXPECT_EQ(currentDayOfMonth(), 31);
    // The day of the year counts from 0: this is the 366th day of a leap year and reads 365.
    EXPECT_EQ(currentDayOfYear(), 365);
    EXPECT_EQ(currentHour(), 23);
    EXPECT_EQ(currentMinute(), 58);
    EXPECT_EQ(currentSecond(), 7);
    // Each call reads the time afresh.
    h.advanceClock(2);
    EXPECT_EQ(currentSecond(), 9);
}

TEST(GameClockTest, DaysInCurrentMonth) {
    struct Case {
        int year, month, days;
    };
    // The century years test the full leap rule: 2000 divides by 400 and has a 29 February, 2100
    // does not.
    const Case cases[] = {{2027, 1, 31}, {2027, 2, 28},  {2028, 2, 29}, {2000, 2, 29},
                          {2100, 2, 28}, {2027, 4, 30},  {2027, 7, 31}, {2027, 8, 31},
                          {2027, 9, 30}, {2027, 11, 30}, {2027, 12, 31}};
    GameHarness h;
    for (const Case& c : cases) {
        // Day 15 exists in every month, so the date set is valid whichever row is used.
        h.setDateTime(c.year, c.month, 15);
        EXPECT_EQ(daysInCurrentMonth(), c.days) << c.year << "-" << c.month;
    }
}

TEST(StoreWrappersTest, DefaultsWritesAndDoublesReadTruncated) {
    GameHarness h;
    // The default is returned while the key is missing. The reads after the writes pass the same
    // defaults, which differ from the stored values, so falling back to them would show.
    EXPECT_EQ(getStoredInt("goldCount", 5000), 5000);
    EXPECT_TRUE(getStoredBool("hasRun", true));
    setStoredInt("goldCount", -7);
    setStoredBool("hasRun", false);
    EXPECT_EQ(getStoredInt("goldCount", 5000), -7);
    EXPECT_FALSE(getStoredBool("hasRun", true));
    // The events store their end times as doubles and read them back as ints.
    h.store().setDouble("jackpot_endTime", 12345.9);
    EXPECT_EQ(getStoredInt("jackpot_endTime", 0), 12345);
}

// The delimiters are a set of single characters, not one separator string: "a,b;c" splits at both
// ',' and ';'. An empty set leaves the text in one piece.
struct SplitCase {
    const char* text;
    const char* delimiters;
    bool dropEmpty;
    std::vector<std::string> pieces;
};

TEST(SplitStringTest, Pieces) {
    // Without dropping, n delimiters give n + 1 pieces, so "4*" ends in an empty piece and even ""
    // yields one. With dropping, the empty pieces vanish and "" yields an empty list.
    const SplitCase cases[] = {
        {"1*2**3", "*", false, {"1", "2", "", "3"}},
        {"1*2**3", "*", true, {"1", "2", "3"}},
        {"4*", "*", false, {"4", ""}},
        {"4*", "*", true, {"4"}},
        {"", "*", false, {""}},
        {"", "*", true, {}},
        {"*", "*", false, {"", ""}},
        {"a,b;c", ",;", false, {"a", "b", "c"}},
        {";a,,b", ",;", false, {"", "a", "", "b"}},
        {"a*b", "", false, {"a*b"}},
        {"", "", true, {}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(splitString(c.text, c.delimiters, c.dropEmpty), c.pieces)
            << '"' << c.text << "\" at \"" << c.delimiters << "\" drop " << c.dropEmpty;
    }
}

// The length is a minimum size that is padded with zeros, not a limit. A text with fewer than
// minPieces pieces is ignored as a whole and reads as zeros.
struct ConfigCase {
    const char* text;
    std::size_t length;
    std::size_t minPieces;
    std::vector<int> values;
};

TEST(ConfigStringTest, ParsesPadsAndToleratesMalformedPieces) {
    // A piece is read as far as it forms a number, so "12abc" gives 12, while an empty piece, "x"
    // or a lone "-" gives 0. Numbers too large for an int stop at its limits. Empty pieces count
    // towards the minimum: "*" has two, which meets 2 and gives {0, 0} despite length 0.
    const ConfigCase cases[] = {
        {"", 3, 1, {0, 0, 0}},
        {"1*2*3", 3, 1, {1, 2, 3}},
        {"1*2", 4, 1, {1, 2, 0, 0}},
        {"1**x*-4", 4, 1, {1, 0, 0, -4}},
        {"12abc* 7*+8*-", 4, 1, {12, 7, 8, 0}},
        {"1*2*3*4", 2, 1, {1, 2, 3, 4}}, // entries beyond the record are kept
        {"2147483647*-2147483648", 2, 1, {INT_MAX, INT_MIN}},
        {"99999999999999999999*-99999999999999999999", 2, 1, {INT_MAX, INT_MIN}},
        {"5", 3, 1, {5, 0, 0}},
        {"5", 3, 2, {0, 0, 0}}, // features that ignore a lone number
        {"5*6", 3, 2, {5, 6, 0}},
        {"*", 0, 2, {0, 0}},
    };
    for (const ConfigCase& c : cases) {
        EXPECT_EQ(parseConfigString(c.text, c.length, c.minPieces), c.values)
            << '"' << c.text << "\" length " << c.length << " min " << c.minPieces;
    }
}

TEST(ConfigStringTest, StoredRoundTripAndMissingKey) {
    GameHarness h;
    // A key that was never saved reads as a full record of zeros, so callers may index up to the
    // length they asked for.
    EXPECT_EQ(loadConfigs("activities_valid", 15), std::vector<int>(15, 0));
    const std::vector<int> values = {3, 0, -1, INT_MIN, INT_MAX};
    saveConfigs("jigsaw_config", values);
    EXPECT_EQ(h.storedString("jigsaw_config"), "3*0*-1*-2147483648*2147483647");
    // INT_MIN and INT_MAX must survive the trip through text, minus sign included.
    EXPECT_EQ(loadConfigs("jigsaw_config", 5, 2), values);
    EXPECT_EQ(joinConfigString({}), "");
}

// The table is compiled from the features' fragments, so every line there must read back exactly.
TEST(StringTableTest, EntriesMatchTheSourceAndBoundsGiveEmptyTexts) {
    decipherStringTable();
    decipherStringTable(); // a second decipher must not scramble the table again
    const std::filesystem::path folder =
        std::filesystem::path(__FILE__).parent_path() / "../../assets/strings";
    // Stops here if the folder is absent, because the directory iterator below would throw.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::set<int> listed;
    for (const auto& fragment : std::filesystem::recursive_directory_iterator(folder)) {
        std::ifstream source(fragment.path());
        std::string line;
        while (std::getline(source, line)) {
            // An entry is an index, a tab and the text. Lines that are empty, start with '#' or
            // have no tab are skipped; the cut is at the first tab, so later tabs stay part of the
            // text.
            const std::size_t tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string::npos) {
                continue;
            }
            const int index = std::stoi(line.substr(0, tab));
            listed.insert(index);
            EXPECT_EQ(getEncString(index), line.substr(tab + 1)) << "entry " << index;
        }
    }
    // Without this the test would pass having compared nothing if the folder held no entries.
    EXPECT_FALSE(listed.empty());
    // The first two indexes and the last one are checked for empty text only when no fragment
    // defines them.
    for (int index : {0, 1, kStringTableEntries - 1}) {
        if (!listed.count(index)) {
            EXPECT_EQ(getEncString(index), "") << "unlisted entry " << index;
        }
    }
    // One step outside the table on either side, then the int limits, must give an empty text
    // rather than a read out of bounds.
    for (int index : {-1, kStringTableEntries, INT_MIN, INT_MAX}) {
        EXPECT_EQ(getEncString(index), "") << "entry " << index;
    }
}

TEST(CountdownTextTest, HmsAndCountdown) {
    struct Case {
        int seconds;
        const char* hms;
        const char* countdown;
    };
    // The short form leaves out the hours when they are 0 and drops whole days, so 86400 reads
    // "00:00"; the countdown puts the days in front. 90061 is 86400 + 3600 + 60 + 1, hence "1d
    // 01:01:01". Negative input reads as zero in both.
    const Case cases[] = {
        {0, "00:00", "00:00:00"},
        {59, "00:59", "00:00:59"},
        {3599, "59:59", "00:59:59"},
        {3600, "01:00:00", "01:00:00"},
        {86399, "23:59:59", "23:59:59"},
        {86400, "00:00", "1d 00:00:00"},
        {90061, "01:01:01", "1d 01:01:01"},
        {10 * 86400 + 59, "00:59", "10d 00:00:59"},
        {INT_MAX, "03:14:07", "24855d 03:14:07"},
        {-1, "00:00", "00:00:00"},
        {INT_MIN, "00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatHms(c.seconds), c.hms) << c.seconds;
        EXPECT_EQ(formatCountdown(c.seconds), c.countdown) << c.seconds;
    }
}

class PlaySoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A sound file of our own, so the test does not depend on the pack's placeholders.
        std::filesystem::create_directories(h.tempDir() + "/wonderful");
        // An empty file is enough, as the checks look at the log and the returned id, not at
        // audio. It must exist before playSound runs, since a missing sound gives -1.
        std::ofstream(h.tempDir() + "/wonderful/qx_test_click.ogg") << "";
        engine::FileUtils::addSearchPath(h.tempDir());
        // The log is shared by the whole process, so entries from earlier tests must go before the
        // sizes are compared.
        engine::AudioEngine::clearLog();
    }

    GameHarness h;
};

TEST_F(PlaySoundTest, PlaysFromTheSoundFolderWhileSoundIsOn) {
    const int id = playSound("qx_test_click", true);
    EXPECT_GT(id, 0);
    const auto log = engine::AudioEngine::log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].path, "wonderful/qx_test_click.ogg");
    EXPECT_TRUE(log[0].loop);
    EXPECT_TRUE(engine::AudioEngine::isPlaying(id));
    EXPECT_EQ(playSound("qx_no_such_sound"), -1);
}

TEST_F(PlaySoundTest, SoundOffPlaysNothing) {
    // The setting is inverted: 0 means sound is on, and the other values tried here turn it off.
    for (int off : {1, -1, 2}) {
        setStoredInt("asound", off);
        EXPECT_EQ(playSound("qx_test_click"), -1) << off;
    }
    EXPECT_TRUE(h.soundsPlayed().empty());
    setStoredInt("asound", 0);
    EXPECT_GT(playSound("qx_test_click"), 0);
}

TEST(RandomTest, RandomIntRepeatsForASeedAndMatchesTheGeneratorForm) {
    GameHarness h;
    engine::RandomDevice::seed(77);
    const int a = randomInt();
    // One randomInt() uses up one device number. After reseeding, the first call takes the first
    // number again, which leaves the second for seededGenerator(); that is why its draw equals b.
    // Another draw in between would break the match.
    const int b = randomInt();
    engine::RandomDevice::seed(77);
    EXPECT_EQ(randomInt(), a);
    std::mt19937 generator = seededGenerator(); // seeded by the second device number
    EXPECT_EQ(randomInt(generator), b);
    for (int i = 0; i < 100; ++i) {
        EXPECT_GE(randomInt(), 0);
    }
}

TEST(RandomTest, FillDistinctRandomClampsTheCount) {
    struct Case {
        int count, range;
        std::size_t size;
        int filled;
    };
    // The number filled is the smallest of count, range - 1 and the container's size, but at least
    // 0. Values run from 1 to range - 1, so 12 of 12 gives 11, and 5 of 12 into 3 places gives 3.
    const Case cases[] = {
        {5, 12, 12, 5},    {7, 12, 12, 7}, {11, 12, 12, 11}, {12, 12, 12, 11},
        {100, 12, 12, 11}, {0, 12, 12, 0}, {-3, 12, 12, 0},  {3, 1, 12, 0},
        {3, 0, 12, 0},     {3, -5, 12, 0}, {5, 12, 3, 3},    {4, 5, 4, 4},
    };
    GameHarness h;
    // Lies outside the values the function may write, so places past the filled part can be shown
    // to be unchanged.
    constexpr int kUntouched = -99;
    for (const Case& c : cases) {
        std::vector<int> values(c.size, kUntouched);
        fillDistinctRandom(values, c.count, c.range);
        const auto end = values.begin() + c.filled;
        std::set<int> distinct(values.begin(), end);
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(c.filled))
            << c.count << " of " << c.range;
        for (auto it = values.begin(); it != end; ++it) {
            EXPECT_TRUE(*it >= 1 && *it < c.range)
                << *it << " for " << c.count << " of " << c.range;
        }
        EXPECT_TRUE(std::all_of(end, values.end(), [](int v) { return v == kUntouched; }))
            << c.count << " of " << c.range;
    }
}

TEST(RandomTest, FillDistinctRandomIsRepeatableOnTheFixedClock) {
    GameHarness h;
    std::array<int, 6> first{}, second{};
    // Six distinct values below 7 must be exactly 1 to 6, so the sorted result is known whatever
    // the order. The clock is not moved between the two calls, and both must give the same order.
    fillDistinctRandom(first, 6, 7);
    fillDistinctRandom(second, 6, 7);
    EXPECT_EQ(first, second);
    std::array<int, 6> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(TallScreenTest, KindsThatCountAsTall) {
    const std::pair<int, bool> cases[] = {
        {0, false}, {1, true}, {2, true}, {-1, false}, {-2, true}};
    for (const auto& [kind, tall] : cases) {
        setTallScreen(kind);
        EXPECT_EQ(isTallScreen(), tall) << kind;
    }
    // The setting is global and no harness is used here, so it is put back for the tests that
    // follow.
    setTallScreen(0);
}

TEST(InterstitialRuleTest, FromLevelTwenty) {
    GameHarness h;
    EXPECT_FALSE(canShowInterstitialAd()); // a fresh player is on level 1
    // 19 and 20 sit on either side of the limit; the high levels show that the rule does not end
    // again further up.
    const std::pair<int, bool> cases[] = {{19, false},   {20, true},  {1760, true},
                                          {99999, true}, {-5, false}, {0, false}};
    for (const auto& [level, allowed] : cases) {
        LevelDataManager::setLevel(level);
        EXPECT_EQ(canShowInterstitialAd(), allowed) << level;
    }
}

} // namespace
