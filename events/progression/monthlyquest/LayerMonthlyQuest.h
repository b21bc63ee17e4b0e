#pragma once

// The monthly quest: won levels counted from its unlock level on.

#include "engine/Node.h"

class LayerMonthlyQuest : public engine::Layer {
public:
    static constexpr int kUnlockLevel = 67;
    static constexpr const char* kFinishedLevelsKey = "monthly_finished_level";

    /// Counts one won level from the unlock level on.
    static void countFinishedLevel();
    /// True from the unlock level on.
    static bool isUnlocked();

    /// Stores that the VIP track was bought.
    static void setVip();
    static bool isVip();

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
};
