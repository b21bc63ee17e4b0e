#pragma once

// The build area's rules apart from its nodes: the stored config vector and its range, the two
// areas with their items and prices, the offers, a purchase with the area's completion, the smoke
// items, the style thumbnails and the area reward. LayerBuild and its popups read the store, call
// these and copy the results to their nodes.
//
// [SECTION] Config vector
// [SECTION] Areas, items and prices
// [SECTION] Offers and purchase
// [SECTION] Styles, smoke and reward

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// =================================================================================================
// [SECTION] Config vector
// =================================================================================================

inline constexpr const char* kBuildConfigKey = "build_config";
inline constexpr std::size_t kBuildConfigCount = 37;
inline constexpr std::size_t kBuildAreaEntry = 0;
inline constexpr std::size_t kBuildGuideEntry = 1;
inline constexpr std::size_t kBuildButtonGuideEntry = 36;
/// A stored text of fewer pieces (empty, or one number alone) is treated as absent.
inline constexpr std::size_t kBuildConfigMinPieces = 2;

/// The config vector of a stored text, in range: an area other than 0 reads 1 and an item value
/// above 3 reads 1 (built, first style), so no stored value can pick a table row that is not there.
std::vector<int> parseBuildConfig(const std::string& text);
/// Puts a parsed vector in range (the rules of parseBuildConfig).
void clampBuildConfig(std::vector<int>& configs);

// =================================================================================================
// [SECTION] Areas, items and prices
// =================================================================================================

inline constexpr int kBuildAreaCount = 2;
inline constexpr int kBuildStyleCount = 3;
inline constexpr std::array<int, kBuildAreaCount> kBuildItemCounts{19, 15};
inline constexpr int kMaxBuildItems = 19;
inline constexpr std::array<int, kBuildAreaCount> kBuildItemCost{3, 6};

/// The area the vector is in: 0 or 1.
int buildArea(const std::vector<int>& configs);
/// Where item i of area a is kept: i + 2 in area 0, i + 21 in any other.
constexpr std::size_t buildItemIndex(int area, int item) {
    return static_cast<std::size_t>(item) + (area == 0 ? 2u : 21u);
}
/// 0 not built; k = 1..3 built in style k - 1. 0 for an item outside the area.
int buildItemValue(const std::vector<int>& configs, int area, int item);
int buildItemCost(int area, int item);
int builtCount(const std::vector<int>& configs, int area);
bool isAreaComplete(const std::vector<int>& configs, int area);
/// How many unbuilt items of the current area stars pays for, taken greedily in item order (an
/// item too dear is skipped and the next tried).
int affordableCount(const std::vector<int>& configs, long long stars);

// =================================================================================================
// [SECTION] Offers and purchase
// =================================================================================================

inline constexpr std::array<int, 19> kAreaZeroOrder{3, 17, 18, 0,  1,  2,  4,  5,  6, 7,
                                                    8, 9,  10, 11, 12, 13, 14, 15, 16};
inline constexpr std::array<int, 15> kAreaOneOrder{0, 1, 2,  3,  4,  5,  6, 7,
                                                   8, 9, 10, 11, 12, 13, 14};
inline constexpr int kOfferSlots = 3;

/// The first three unbuilt items of the area in offer order.
std::vector<int> buildCandidates(const std::vector<int>& configs, int area);
/// How many of the found offers show: one alone while the first item offered to a new player
/// (area-0 item 3) is unbuilt.
int visibleOffers(const std::vector<int>& configs, int found);

struct BuildPurchase {
    bool bought = false;
    int starsAfter = 0;
    /// The item bought was the last unbuilt one of its area: the area's reward is paid with it.
    bool completesArea = false;
};
/// Pays item of the current area from stars: stores value 1 (first style) in configs. Nothing
/// when the item is outside the area, already built, or too dear.
BuildPurchase payForItem(std::vector<int>& configs, int stars, int item);

// =================================================================================================
// [SECTION] Styles, smoke and reward
// =================================================================================================

/// Only these area-0 items raise smoke as their build finishes.
inline constexpr std::array<int, 7> kSmokeItems{0, 1, 3, 6, 8, 12, 18};
bool hasBuildSmoke(int area, int item);

/// The thumbnail's sprite-frame name of a style; empty for any other argument.
std::string styleThumbnail(int area, int item, int style);

struct BuildReward {
    int kind; // a GameItem
    int count;
};
/// The reward of a completed area, the same for both areas.
inline constexpr std::array<BuildReward, 8> kBuildRewards{{
    {14, 5000}, // coins
    {0, 1},     // shuffle
    {1, 1},     // rocket
    {2, 1},     // hint
    {6, 1},     // bucket tiles
    {7, 30},    // minutes of unlimited use
    {8, 30},
    {9, 30},
}};
