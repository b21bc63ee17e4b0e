/*
 * Answers the build area's questions from one flat vector of ints and changes that vector only in
 * clampBuildConfig and payForItem. Item reads go through buildItemValue, which checks area, item
 * and vector length, so a short or empty vector simply reads as nothing built. Counts, completion,
 * offers and the purchase all rest on that read and treat a value above 0 as built. Nothing is
 * saved here: a purchase changes the caller's vector and returns the new star balance.
 */
#include "villa/BuildRules.h"

#include "foundation/PlatformServices.h"

namespace {

using Names = std::array<const char*, kMaxBuildItems>;

// Per area and style, by item; area 1 has 15 items and leaves the rest empty.
constexpr std::array<std::array<Names, kBuildStyleCount>, kBuildAreaCount> kThumbnails{{
    {{
        {"inva_scheduler", "inva_may", "inva_snowy", "inva_tiger", "inva_discover", "inva_outer",
         "inva_steiner", "inva_plan", "inva_deduction", "inva_operate", "inva_daughter",
         "inva_engineer", "inva_kite", "inva_dependent", "inva_tomorrow", "inva_hard_coded",
         "inva_thriller", "inva_thin", "inva_party"},
        {"inva_pseudo", "inva_passenger", "inva_shall", "inva_dereference", "inva_never",
         "inva_rollerskating", "inva_score", "chan_finite", "chan_suggest", "inva_freeze",
         "inva_interoperability", "inva_noise", "inva_boy", "inva_fair", "inva_zero",
         "inva_binding", "inva_rome", "inva_tailor", "inva_kilo"},
        {"chan_grateful", "chan_textbook", "chan_dna", "chan_heap", "chan_rank", "chan_sql",
         "chan_data_aware", "chan_computer", "chan_capital", "chan_dispid", "chan_become",
         "chan_target", "chan_pda", "chan_connected", "chan_quality", "chan_compatible",
         "chan_which", "chan_more", "chan_grab"},
    }},
    {{
        {"chan_one_to_many", "chan_callback", "chan_carve", "chan_destination",
         "chan_implementation", "chan_engine", "chan_pronounce", "chan_filter", "chan_crazy",
         "chan_develop", "chan_safe", "chan_soap", "chan_conversation", "chan_winner",
         "chan_bondy"},
        {"chan_left", "chan_hurry", "chan_connection", "chan_will", "chan_writingbrush",
         "chan_employee", "chan_linear", "chan_sock", "chan_washington", "chan_lifetime",
         "chan_flood", "chan_roof", "chan_paddle", "chan_workplace", "chan_air"},
        {"chan_very", "chan_transitive", "chan_monitor", "chan_funny", "chan_fox", "chan_constant",
         "chan_in_place", "chan_missing", "chan_concept", "chan_context", "chan_horse",
         "chan_cursor", "chan_device", "chan_encourage", "chan_flexibility"},
    }},
}};

// Value k stands for style k - 1, so this limit has to match kBuildStyleCount.
constexpr int kMaxItemValue = 3;

// The area is tested before it indexes the count table. Item 16 belongs to area 0 with its 19
// items but not to area 1 with 15.
bool isItemOf(int area, int item) {
    return area >= 0 && area < kBuildAreaCount && item >= 0 &&
           item < kBuildItemCounts[static_cast<std::size_t>(area)];
}

} // namespace

// --- config vector -------------------------------------------------------------------------

void clampBuildConfig(std::vector<int>& configs) {
    // Growing comes first because the loop below indexes up to entry 35 unchecked. A longer vector
    // keeps its extra entries.
    if (configs.size() < kBuildConfigCount) {
        configs.resize(kBuildConfigCount, 0);
    }
    if (configs[kBuildAreaEntry] != 0) {
        configs[kBuildAreaEntry] = 1;
    }
    for (int area = 0; area < kBuildAreaCount; ++area) {
        for (int item = 0; item < kBuildItemCounts[static_cast<std::size_t>(area)]; ++item) {
            int& value = configs[buildItemIndex(area, item)];
            // Only values that are too high are replaced, so 5 becomes 1. A negative value stays
            // and counts as unbuilt in the tests against 0.
            if (value > kMaxItemValue) {
                value = 1;
            }
        }
    }
}

std::vector<int> parseBuildConfig(const std::string& text) {
    std::vector<int> configs = parseConfigString(text, kBuildConfigCount, kBuildConfigMinPieces);
    clampBuildConfig(configs);
    return configs;
}

// --- areas, items and prices ---------------------------------------------------------------

int buildArea(const std::vector<int>& configs) {
    // Any non-zero entry means area 1, the same reading as the clamp gives, so an unclamped vector
    // yields a valid area too.
    return configs.empty() || configs[kBuildAreaEntry] == 0 ? 0 : 1;
}

int buildItemValue(const std::vector<int>& configs, int area, int item) {
    const std::size_t index = buildItemIndex(area, item);
    // The vector length alone is not enough: item 19 of area 0 would land on entry 21, which is
    // item 0 of area 1.
    return isItemOf(area, item) && index < configs.size() ? configs[index] : 0;
}

// A cost of 0 marks an item outside the area, not a free one, so a purchase must test membership
// separately.
int buildItemCost(int area, int item) {
    return isItemOf(area, item) ? kBuildItemCost[static_cast<std::size_t>(area)] : 0;
}

int builtCount(const std::vector<int>& configs, int area) {
    if (area < 0 || area >= kBuildAreaCount) {
        return 0;
    }
    int built = 0;
    for (int item = 0; item < kBuildItemCounts[static_cast<std::size_t>(area)]; ++item) {
        built += buildItemValue(configs, area, item) > 0 ? 1 : 0;
    }
    return built;
}

bool isAreaComplete(const std::vector<int>& configs, int area) {
    return area >= 0 && area < kBuildAreaCount &&
           builtCount(configs, area) == kBuildItemCounts[static_cast<std::size_t>(area)];
}

// The stars are a local copy spent item by item: 10 stars in area 0, at 3 each, pay for 3 items
// and leave 1.
int affordableCount(const std::vector<int>& configs, long long stars) {
    const int area = buildArea(configs);
    int count = 0;
    for (int item = 0; item < kBuildItemCounts[static_cast<std::size_t>(area)]; ++item) {
        const int cost = buildItemCost(area, item);
        if (buildItemValue(configs, area, item) > 0 || stars < cost) {
            continue;
        }
        stars -= cost;
        ++count;
    }
    return count;
}

// --- offers and purchase -------------------------------------------------------------------

std::vector<int> buildCandidates(const std::vector<int>& configs, int area) {
    std::vector<int> found;
    const int count = kBuildItemCounts[static_cast<std::size_t>(area == 0 ? 0 : 1)];
    // Stops once the slots are full, so an area close to completion returns fewer offers and a
    // finished one returns none. With only item 3 built in area 0, the result is 17, 18, 0.
    for (int k = 0; k < count && static_cast<int>(found.size()) < kOfferSlots; ++k) {
        const int item = area == 0 ? kAreaZeroOrder[static_cast<std::size_t>(k)]
                                   : kAreaOneOrder[static_cast<std::size_t>(k)];
        if (buildItemValue(configs, area == 0 ? 0 : 1, item) <= 0) {
            found.push_back(item);
        }
    }
    return found;
}

int visibleOffers(const std::vector<int>& configs, int found) {
    // This looks at area 0 whatever area the offers came from. While its first offer is unbuilt, 3
    // found offers shrink to 1, and 0 or 1 stay as they are.
    const bool newPlayer = buildItemValue(configs, 0, kAreaZeroOrder[0]) <= 0;
    return newPlayer && found > 1 ? 1 : found;
}

BuildPurchase payForItem(std::vector<int>& configs, int stars, int item) {
    // The clamp guarantees that the entry written below exists; it also means that a refused
    // purchase can still change an out-of-range vector.
    clampBuildConfig(configs);
    const int area = buildArea(configs);
    const int cost = buildItemCost(area, item);
    BuildPurchase purchase;
    // Set before the checks so that a refusal returns the balance untouched.
    purchase.starsAfter = stars;
    if (!isItemOf(area, item) || buildItemValue(configs, area, item) > 0 || stars < cost) {
        return purchase;
    }
    // The item must be stored before completion is tested, or the last one bought would still
    // count as missing.
    configs[buildItemIndex(area, item)] = 1;
    purchase.bought = true;
    purchase.starsAfter = stars - cost;
    purchase.completesArea = isAreaComplete(configs, area);
    return purchase;
}

// --- styles, smoke and reward --------------------------------------------------------------

bool hasBuildSmoke(int area, int item) {
    // Item numbers repeat between the areas, so item 3 raises smoke in area 0 but not in area 1.
    if (area != 0) {
        return false;
    }
    for (int smoke : kSmokeItems) {
        if (smoke == item) {
            return true;
        }
    }
    return false;
}

std::string styleThumbnail(int area, int item, int style) {
    // The item check also keeps out the null names that fill area 1's rows from item 15 on, which
    // must not reach the string concatenation below.
    if (!isItemOf(area, item) || style < 0 || style >= kBuildStyleCount) {
        return {};
    }
    const char* name = kThumbnails[static_cast<std::size_t>(area)][static_cast<std::size_t>(style)]
                                  [static_cast<std::size_t>(item)];
    // Style counts from 0, one less than the stored value: area 1, item 0, style 1 gives
    // "kitchen/allocator/chan_left.png".
    return std::string("kitchen/allocator/") + name + ".png";
}
