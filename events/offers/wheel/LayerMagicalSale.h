#pragma once

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

#include <cstddef>

class LayerMagicalSale : public PopupStandIn {
public:
    static constexpr std::size_t kConfigCount = 4;
    static constexpr int kRunLength = 172800;
    // -1 until first read from "magical_sale_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
    /// The track's stars (at most 3) and the pending stars reach 3 while the shown count
    /// equals the tier; the end time is not consulted.
    static bool shouldAutoShow();
    static void countShown();
};
