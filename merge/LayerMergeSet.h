#pragma once

// The collection book: every item that has appeared on the merge board, one flag per item
// (chain x 17 + level) in "merge_item_unlock".

#include "engine/Node.h"

class LayerMergeSet : public engine::Layer {
public:
    static constexpr int kFlagCount = 272;

    static bool isItemUnlocked(int type, int level);
    /// Stores a changed flag and posts "merge_chest_count_change"; an unchanged one does nothing.
    static void setUnlocked(int type, int level, bool flag = true);
    /// A new season: no item seen and no reward claimed.
    static void reset();
};
