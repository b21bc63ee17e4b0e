#pragma once

// The merge builds: five pictures done one after another, each needing a fixed list of items. The
// current build decides how many chains are in play and which items the board marks as needed.

#include "engine/Node.h"

#include <array>
#include <vector>

class LayerMergeBuild : public engine::Layer {
public:
    static constexpr int kBuildCount = 5;
    static constexpr int kMaxItems = 29;

    /// Items per build.
    static constexpr std::array<int, kBuildCount> counts{13, 15, 20, 23, 29};
    /// The required items (type, level) of each build in index order; unused pairs are (0, 0).
    static const std::array<std::array<std::array<int, 2>, kMaxItems>, kBuildCount> buildItems;

    /// "merge_build_index", read within 0..4.
    static int buildIndex();
    /// The chains in play (1..count): 8, 10, 12, 14 and 14 for builds 0 to 4.
    static int spawnTypeCount();
    /// The current build still needs this item: level 5 or more, required and not yet placed.
    static bool isNeededByBuild(int type, int level);
    /// The placed flags of build n, "merge_build_finished<n>", padded to 29.
    static std::vector<bool> loadFinished(int n);
    /// A new season: build 0, nothing placed, the last reward not claimed.
    static void reset();
};
