#pragma once

// The blue chest of the home screen: fills with won levels, credited by the level-win popup.

#include "foundation/ItemChestIcon.h"

#include <string>

class ItemLevelChestIcon : public ItemChestIcon {
public:
    static const ChestIconKind kKind;
    static constexpr int kNodeNameEntry = 117;
    /// Won levels that fill the chest; 20 from the start of the process, lowered by a discount.
    static int levelNeeded;

    static std::shared_ptr<ItemLevelChestIcon> create();
    ItemLevelChestIcon() : ItemChestIcon(kKind) {}
    bool init();
    /// Adds n won levels; works in any scene (the level scene holds no chest icon).
    static void addLevels(int n);
    /// The threshold after the discount rule; its base is 10 for players of the early versions.
    static int computeThreshold();

protected:
    int updateThreshold() override { return computeThreshold(); }
    std::string nodeName() const override;
    bool isStarChest() const override { return false; }
};
