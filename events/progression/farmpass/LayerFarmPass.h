#pragma once

// The farm pass: a free and a VIP track of rewards along the player's levels.

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

class LayerFarmPass : public PopupStandIn {
public:
    /// Stores 1 in "flower_vip<flower_show_index>": the VIP track of the current pass is bought.
    static void setVip();
    static bool isVip();

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
    /// The player's level is past the running pass's last level.
    static bool isPassComplete();
    /// After the end-of-pass popup, closing moves the player on to the next pass.
    void close() override;
};
