#pragma once

// A pre-level booster slot of the level-start popup; the board spends the chosen boosters
// through it as the level starts.

#include "foundation/ItemManager.h"

class ItemPreLevelBooster {
public:
    /// Spends one booster of the kind when one is owned and its unlimited use does not run.
    static void useItem(GameItem kind);
};
