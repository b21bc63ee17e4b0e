#pragma once

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

#include <cstddef>

class LayerWonderDeals : public PopupStandIn {
public:
    static constexpr std::size_t kConfigCount = 3;
    static constexpr int kRunLength = 172800;
    // -1 until first read from "wonder_deals_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
    /// More than 1200 s since the last automatic opening, above player level 31, running.
    static bool shouldAutoShow();
    static void markShown();
};
