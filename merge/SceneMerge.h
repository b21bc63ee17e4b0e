#pragma once

// The merge mode's root layer and its season clock.

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

#include <memory>

class ItemMergeInfoBar;

class SceneMerge : public PopupStandIn {
public:
    /// Null when its init fails.
    static std::shared_ptr<SceneMerge> create();
    bool init();

    /// Seconds left in the running season, -1 while none runs or below player level 23.
    static int getLeftTime();
    /// A season runs, more than four chests wait (the stored ones and those the tickets make),
    /// and more than 540 s passed since the merge screen last opened.
    static bool shouldAutoShow();

    /// The bar about the selected cell, or none.
    ItemMergeInfoBar* infoBar = nullptr;
};
