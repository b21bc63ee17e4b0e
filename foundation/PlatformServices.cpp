/*
 * Wraps the clock, key-value store, audio engine and random device in free functions and adds the
 * text formats the game stores and shows. Number lists are kept as one "*"-joined string:
 * saveConfigs joins and stores it, loadConfigs fetches it and parseConfigString splits, converts
 * and pads it. The calendar functions each read the clock anew, so values from separate calls can
 * fall on either side of midnight. The state held here is the tall-screen flag and the once-flag
 * that guards deciphering of the string table.
 */
#include "foundation/PlatformServices.h"

#include "assets/StringTableData.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/RandomDevice.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"
#include "scenes/LayerSetting.h"
#include "tools/AssetCipher.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#ifndef MAHJONG_STRING_TABLE_KEY
#error "the string-table key comes from the asset_keys target"
#endif

namespace {

constexpr int kSecondsPerGameYear = 366 * 86400;
constexpr char kConfigDelimiter = '*';

bool tallScreen = false;
// The initialiser is run for its effect, registering the reset; the value itself is not needed.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] { tallScreen = false; });

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A piece's leading decimal integer, as atoi reads it, but clamped instead of overflowing and
// independent of the locale.
int parseConfigPiece(const std::string& piece) {
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || (piece[i] >= '\t' && piece[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) {
        negative = piece[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
        // Past the int range already: more digits cannot bring it back.
        if (value > int64_t{INT_MAX} + 1) {
            // One above INT_MAX is kept because INT_MIN's magnitude is one larger: "-2147483648"
            // comes through exactly, while "2147483648" is clamped to 2147483647. Capping in every
            // round also keeps the next multiplication by ten well inside 64 bits. A piece without
            // leading digits gives 0, and "12ab" gives 12.
            value = int64_t{INT_MAX} + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Not among the statics that are reset: the table stays deciphered in memory, so the flag has to
// stay set with it.
std::once_flag stringTableDeciphered;

} // namespace

// --- game clock and calendar ------------------------------------------------------------------

int nowSeconds() {
    const std::tm t = engine::Clock::localTime();
    // Counts from the start of 2000 (tm_year 100) with 366 days for every year, so 31 December of
    // a leap year still comes before 1 January. After a common year the count skips a day. The
    // start of 2025 is 25 * 31622400 = 790560000. This is local time and not Unix time, so compare
    // it only with values from this function.
    const int64_t seconds = int64_t{t.tm_year - 100} * kSecondsPerGameYear +
                            int64_t{t.tm_yday} * 86400 + t.tm_hour * 3600 + t.tm_min * 60 +
                            t.tm_sec;
    return static_cast<int32_t>(seconds);
}

int currentMonth() {
    return engine::Clock::localTime().tm_mon + 1;
}

int currentDayOfMonth() {
    return engine::Clock::localTime().tm_mday;
}

int currentDayOfYear() {
    // Counts from 0 on 1 January, unlike currentDayOfMonth, which starts at 1.
    return engine::Clock::localTime().tm_yday;
}

int currentHour() {
    return engine::Clock::localTime().tm_hour;
}

int currentMinute() {
    return engine::Clock::localTime().tm_min;
}

int currentSecond() {
    return engine::Clock::localTime().tm_sec;
}

int daysInCurrentMonth() {
    const std::tm t = engine::Clock::localTime();
    switch (t.tm_mon + 1) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return isLeapYear(t.tm_year + 1900) ? 29 : 28;
    default:
        return 30;
    }
}

// --- key-value store -------------------------------------------------------------------------

int getStoredInt(const std::string& key, int def) {
    return engine::KeyValueStore::instance().getInt(key, def);
}

void setStoredInt(const std::string& key, int value) {
    engine::KeyValueStore::instance().setInt(key, value);
}

bool getStoredBool(const std::string& key, bool def) {
    return engine::KeyValueStore::instance().getBool(key, def);
}

void setStoredBool(const std::string& key, bool value) {
    engine::KeyValueStore::instance().setBool(key, value);
}

// --- texts -----------------------------------------------------------------------------------

std::vector<std::string> splitString(const std::string& text, const std::string& delimiters,
                                     bool dropEmpty) {
    std::vector<std::string> pieces;
    auto append = [&](std::string piece) {
        if (!piece.empty() || !dropEmpty) {
            pieces.push_back(std::move(piece));
        }
    };
    if (delimiters.empty()) {
        append(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every character of delimiters splits by itself: "a*b-c" with "*-" gives "a", "b" and
        // "c". Two delimiters in a row have an empty piece between them, which dropEmpty removes.
        if (delimiters.find(text[i]) != std::string::npos) {
            append(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last delimiter is a piece too, so "a*" ends with an empty one unless
    // dropEmpty is set.
    append(text.substr(start));
    return pieces;
}

// The result has at least length values. "5*7" with length 4 and minPieces 2 gives 5, 7, 0, 0;
// with minPieces 3 the text is too short to be used and all four are 0. Pieces beyond length are
// kept, so callers must not expect an exact size.
std::vector<int> parseConfigString(const std::string& text, std::size_t length,
                                   std::size_t minPieces) {
    std::vector<int> values;
    const std::vector<std::string> pieces = splitString(text, std::string(1, kConfigDelimiter));
    if (pieces.size() >= minPieces) {
        values.reserve(std::max(pieces.size(), length));
        for (const std::string& piece : pieces) {
            values.push_back(parseConfigPiece(piece));
        }
    }
    if (values.size() < length) {
        values.resize(length, 0);
    }
    return values;
}

std::string joinConfigString(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += kConfigDelimiter;
        }
        text += std::to_string(values[i]);
    }
    return text;
}

std::vector<int> loadConfigs(const std::string& key, std::size_t length, std::size_t minPieces) {
    return parseConfigString(engine::KeyValueStore::instance().getString(key), length, minPieces);
}

void saveConfigs(const std::string& key, const std::vector<int>& values) {
    engine::KeyValueStore::instance().setString(key, joinConfigString(values));
}

void decipherStringTable() {
    // Deciphering changes the array in place, so it must happen exactly once however many callers
    // ask. A thread that arrives during the first call waits until the table is ready.
    std::call_once(stringTableDeciphered, [] {
        tools::cipherStringTable(
            std::span<unsigned char>(&encStringTable[0][0], sizeof encStringTable),
            MAHJONG_STRING_TABLE_KEY);
    });
}

std::string getEncString(int n) {
    if (n < 0 || n >= kStringTableEntries) {
        return {};
    }
    // A read before the launch deciphered the table would otherwise see enciphered bytes.
    decipherStringTable();
    const char* entry = reinterpret_cast<const char*>(encStringTable[n]);
    // An entry may fill its whole slot with no zero byte at the end, so the search is limited to
    // the slot.
    return std::string(entry, strnlen(entry, kStringTableEntryBytes));
}

// Leaves out whole days, and the hours when there are none: 754 gives "12:34", while 90061 (a day,
// an hour, a minute and a second) gives "01:01:01".
std::string formatHms(int seconds) {
    if (seconds < 0) {
        return "00:00";
    }
    const int ofDay = seconds % 86400;
    const std::string minutesSeconds =
        twoDigits(seconds % 3600 / 60) + ":" + twoDigits(seconds % 60);
    if (ofDay < 3600) {
        return minutesSeconds;
    }
    return twoDigits(ofDay / 3600) + ":" + minutesSeconds;
}

// Keeps the days and always shows the hours, unlike formatHms: 90061 gives "1d 01:01:01" and 754
// gives "00:12:34".
std::string formatCountdown(int seconds) {
    if (seconds < 0) {
        return "00:00:00";
    }
    std::string text;
    if (seconds >= 86400) {
        text = std::to_string(seconds / 86400) + "d ";
    }
    return text + twoDigits(seconds % 86400 / 3600) + ":" + twoDigits(seconds % 3600 / 60) + ":" +
           twoDigits(seconds % 60);
}

// --- sound -----------------------------------------------------------------------------------

int playSound(const std::string& name, bool loop) {
    // With sound switched off nothing is played and the result is -1 in place of the engine's id.
    if (!LayerSetting::isSoundOn()) {
        return -1;
    }
    return engine::AudioEngine::playEffect("wonderful/" + name + ".ogg", loop, 1.0f);
}

// --- random numbers --------------------------------------------------------------------------

std::mt19937 seededGenerator() {
    return std::mt19937(engine::RandomDevice::next());
}

int randomInt(std::mt19937& generator) {
    return std::uniform_int_distribution<int>(0, INT_MAX)(generator);
}

int randomInt() {
    // Seeds a whole generator for a single number; for many draws, keep one from seededGenerator
    // and pass it to the other overload.
    std::mt19937 generator = seededGenerator();
    return randomInt(generator);
}

void fillDistinctRandom(std::span<int> values, int count, int range) {
    // Only range-1 distinct non-zero values exist: a larger count would never finish.
    const int64_t limit = std::min<int64_t>(int64_t{range} - 1, values.size());
    // With 4 places, count 6 and range 10 the limit is 4, so 4 values are drawn. Returning on n <=
    // 0 also ensures range is at least 2 before the modulo below. Places past n keep their old
    // content.
    const int n = static_cast<int>(std::min<int64_t>(count, limit));
    if (n <= 0) {
        return;
    }
    // Reseeds the generator that every std::rand call in the program shares.
    std::srand(static_cast<unsigned>(engine::Clock::wallMillis()));
    int kept = 0;
    while (kept < n) {
        const int draw = std::rand() % range;
        // Searches only the places already filled, since the rest still hold the caller's old
        // values. Zero is never handed out.
        if (draw == 0 ||
            std::find(values.begin(), values.begin() + kept, draw) != values.begin() + kept) {
            continue;
        }
        values[kept++] = draw;
    }
}

// --- screen, variants and adverts ------------------------------------------------------------

void setTallScreen(int kind) {
    // 0 and -1 both count as not tall; any other kind sets the flag.
    tallScreen = kind != 0 && kind != -1;
}

bool isTallScreen() {
    return tallScreen;
}

bool useVillaFirstVariant() {
    return true;
}

bool canShowInterstitialAd() {
    // True from level 20 on, judged by the stored level after clamping.
    return LevelDataManager::getLevel() > 19;
}
