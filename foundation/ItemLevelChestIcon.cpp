/*
 * Keeps the number of won levels that fill the blue chest and passes new wins to the shared chest
 * counter that kKind describes. addLevels works out the threshold afresh for each credit, so it
 * needs no icon to exist.
 */
#include "foundation/ItemLevelChestIcon.h"

#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

#include <algorithm>

namespace {

// Players from the early versions keep the smaller base under a discount.
constexpr int kEarlyVersionBase = 10;
constexpr int kLastEarlyVersion = 2;

} // namespace

const ChestIconKind ItemLevelChestIcon::kKind{"level_chest_level",
                                              "level_chest_guide",
                                              GameItem::PercentLevelChestDiscount,
                                              "refresh_level_chest",
                                              "fox_follow/fox_enemy/chest_blue.skel",
                                              "fox_follow/fox_enemy/chest_blue.atlas",
                                              33,
                                              0};

// Set when the process starts: the level-win popup counts won levels in a process that may
// never have built the home scene.
int ItemLevelChestIcon::levelNeeded = ItemChestIcon::kBaseThreshold;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { ItemLevelChestIcon::levelNeeded = ItemChestIcon::kBaseThreshold; });
} // namespace

std::shared_ptr<ItemLevelChestIcon> ItemLevelChestIcon::create() {
    auto icon = std::make_shared<ItemLevelChestIcon>();
    icon->init();
    return icon;
}

bool ItemLevelChestIcon::init() {
    // A threshold lowered by an earlier discount does not carry over into a new icon.
    levelNeeded = kBaseThreshold;
    return true;
}

std::string ItemLevelChestIcon::nodeName() const {
    return getEncString(kNodeNameEntry);
}

int ItemLevelChestIcon::computeThreshold() {
    const int percent = discountPercent(kKind);
    if (percent >= 1) {
        // A stored version of 1 or 2, or none at all, gives base 10; from 3 on it is
        // kBaseThreshold.
        const int base =
            getStoredInt("versions", 1) > kLastEarlyVersion ? kBaseThreshold : kEarlyVersionBase;
        levelNeeded = discountedThreshold(base, percent);
    }
    // The floor holds however large the discount is, so the chest never needs zero levels.
    levelNeeded = std::max(1, levelNeeded);
    return levelNeeded;
}

void ItemLevelChestIcon::addLevels(int n) {
    addToCount(kKind, n, computeThreshold());
}
