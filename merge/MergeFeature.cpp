#include "merge/MergeFeature.h"

#include "merge/ItemBlueChest.h"

void registerMergeFeature() {
    // Chests made from tickets are paid on landing, or by the launch after a killed process.
    ItemBlueChest::registerFlyKind();
}
