#pragma once

#include "engine/Node.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupStandIn.h"

#include <cstddef>

class LayerFlowerSale : public PopupStandIn {
public:
    static constexpr std::size_t kConfigCount = 13;
    static constexpr int kRunLength = 86400;
    // -1 until first read from "flower_sale_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
    static constexpr const char* kConfigKey = "flower_sale_config";
    static constexpr std::size_t kBoughtEntry = 9; ///< bought counts of bundles 0..2
    /// The kind and amount of slot 0..3 of bundle 0..2 (slot 0 is the bundle's coins).
    static Item getSlotReward(int bundle, int slot);
    /// Counts one more purchase of bundle 0..2, saved.
    static void addBoughtCount(int bundle);
    static int getBoughtCount(int bundle);
    static constexpr std::size_t kShownEntry = 12;
    /// Opens once in each whole hour of the run the player visits in step: 23 minus the shown
    /// count equals the whole hours left (0 when not running).
    static bool shouldAutoShow();
    static void countShown();
};
