#pragma once

// The merge orders: items the player hands in for rewards, stored as "merge_order_datas" with
// the period's end "merge_order_end".

#include "engine/Node.h"

class LayerMergeOrder : public engine::Layer {
public:
    /// A new season: no orders and no period.
    static void reset();
};
