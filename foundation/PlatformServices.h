#pragma once

// Free functions every feature uses: the game clock and calendar, the store wrappers, "*"-joined
// texts and config strings, the built-in string table, countdown texts, sound effects, random
// numbers, the tall-screen flag and the interstitial rule.

#include <cstddef>
#include <random>
#include <span>
#include <string>
#include <vector>

// --- game clock and calendar (each call reads the local time afresh) ----------------------------

/// Local seconds since 1 January 2000, every year counted as 366 days (wraps like an int32).
int nowSeconds();
int currentMonth();      ///< 1..12
int currentDayOfMonth(); ///< 1..31
int currentDayOfYear();  ///< 0..365
int currentHour();
int currentMinute();
int currentSecond();
/// Days of the current month, February by the Gregorian leap rule.
int daysInCurrentMonth();

// --- key-value store -------------------------------------------------------------------------

int getStoredInt(const std::string& key, int def);
void setStoredInt(const std::string& key, int value);
bool getStoredBool(const std::string& key, bool def);
void setStoredBool(const std::string& key, bool value);

// --- texts -----------------------------------------------------------------------------------

/// Cuts text at every character found in delimiters; empty pieces are dropped when dropEmpty.
/// With no delimiters the whole text is the one piece.
std::vector<std::string> splitString(const std::string& text, const std::string& delimiters,
                                     bool dropEmpty = false);

/// A config string's integers: pieces cut at "*" keeping empties, each read as a decimal
/// integer (an empty or non-numeric piece is 0, one out of int range is clamped), then padded with
/// 0 to length. Pieces beyond length are kept. A text of fewer than minPieces pieces reads as no
/// pieces (the features that ignore a lone number pass 2).
std::vector<int> parseConfigString(const std::string& text, std::size_t length,
                                   std::size_t minPieces = 1);
/// The integers in decimal joined by "*".
std::string joinConfigString(const std::vector<int>& values);
/// parseConfigString of the text stored under key (missing: empty). Inside a class with its own
/// loadConfigs, call it as ::loadConfigs.
std::vector<int> loadConfigs(const std::string& key, std::size_t length, std::size_t minPieces = 1);
/// Stores the whole vector under key as its config string.
void saveConfigs(const std::string& key, const std::vector<int>& values);

/// Deciphers the built-in string table in place; only the first call does anything.
void decipherStringTable();
/// Entry n of the string table up to its first NUL; empty outside 0..3799.
std::string getEncString(int n);

/// "mm:ss" below one hour of the day, else "hh:mm:ss"; whole days are dropped; negative: "00:00".
std::string formatHms(int seconds);
/// "hh:mm:ss", with "<days>d " in front from one day up; negative: "00:00:00".
std::string formatCountdown(int seconds);

// --- sound -----------------------------------------------------------------------------------

/// Plays "wonderful/<name>.ogg" at full volume; -1 (nothing played) while sound is off, or the
/// engine's -1 for a file that cannot play.
int playSound(const std::string& name, bool loop = false);

// --- random numbers --------------------------------------------------------------------------

/// A uniform integer 0..2147483647 from a fresh MT19937 seeded from the random device.
int randomInt();
/// An MT19937 seeded once from the random device, for an operation that draws many numbers.
std::mt19937 seededGenerator();
/// A uniform integer 0..2147483647 from the given generator (same distribution as randomInt()).
int randomInt(std::mt19937& generator);

/// Seeds rand() from the wall clock's milliseconds and stores count distinct values of
/// 1..range-1 in values[0..count-1]. count is clamped to range-1 and to values' size; a count
/// of 0 or less stores nothing.
void fillDistinctRandom(std::span<int> values, int count, int range);

// --- screen, variants and adverts ------------------------------------------------------------

/// Stores the screen kind the Java part reported; a failed query (-1) counts as a normal screen.
void setTallScreen(int kind);
/// True on a tall screen: popups place their layout 80 points higher.
bool isTallScreen();
/// The villa code always takes its first variant.
bool useVillaFirstVariant();
/// Interstitial adverts are allowed from level 20 up.
bool canShowInterstitialAd();
