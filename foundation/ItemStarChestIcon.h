#pragma once

// The purple chest of the home screen: fills with the stars won in levels.

#include "foundation/ItemChestIcon.h"

class ItemStarChestIcon : public ItemChestIcon {
public:
    static const ChestIconKind kKind;
    static constexpr const char* kNodeName = "ItemStarChestIcon";
    /// Stars that fill the chest; 20 from the start of the process, lowered by a discount.
    static int starNeeded;

    static std::shared_ptr<ItemStarChestIcon> create();
    ItemStarChestIcon() : ItemChestIcon(kKind) {}
    bool init();
    /// One more star has reached the home screen.
    void addStar();
    /// The threshold after the discount rule.
    static int computeThreshold();

protected:
    int updateThreshold() override { return computeThreshold(); }
    std::string nodeName() const override { return kNodeName; }
    bool isStarChest() const override { return true; }
};
