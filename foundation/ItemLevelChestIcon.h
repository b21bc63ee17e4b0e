#pragma once

// The home screen's level chest: it fills with won levels up to its threshold.

class ItemLevelChestIcon {
public:
    static constexpr const char* kLevelsKey = "level_chest_level";
    static constexpr int kDefaultThreshold = 20;
    /// Never below 1.
    static int threshold;

    /// Adds n won levels, kept within 0..threshold.
    static void addLevels(int n);
};
