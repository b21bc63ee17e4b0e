#include "merge/MergeFeature.h"

#include "merge/ItemBlueChest.h"

#include "foundation/FlyCredit.h"

void registerMergeFeature() {
    FlyCredit::registerKind(kMergeChestFlyKind, [](int n) { ItemBlueChest::addChests(n, 0); });
}
