#pragma once

// The collection book: every item that has appeared on the merge board, one flag per item
// (chain x 17 + level) in "merge_item_unlock", and the one-time rewards of its reward levels,
// claimed in "merge_item_claim". The popup shows the chains in sections, each level's picture
// once found, and a chest at every reward level.

#include "merge/MergePopup.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class ScrollView;
}

class LayerMergeSet : public MergePopup {
public:
    static constexpr int kFlagCount = 272;
    static constexpr int kChainCount = 15;
    static constexpr const char* kNodeName = "LayerMergeSet";
    static constexpr const char* kCountNotice = "merge_chest_count_change";

    /// Coins of each reward level (1 merge chest at level 5); 0 where a level pays nothing.
    static constexpr std::array<int, 18> rewardCoins{0,     0,     0,      500,    0,      1,
                                                     1800,  2500,  5000,   8000,   12000,  22000,
                                                     45000, 80000, 150000, 280000, 600000, 500};
    /// The book's height by build index; later builds use the last.
    static constexpr std::array<int, 4> listHeights{3699, 4694, 5687, 6806};

    /// Discovered and claimed flags, loaded from their keys on first use.
    static std::vector<bool> unlocks;
    static std::vector<bool> claims;

    /// Levels 3 and 5 to 17 pay a reward.
    static bool hasLevelReward(int level);
    static bool isItemUnlocked(int type, int level);
    static bool isClaimed(int type, int level);
    /// Stores a changed flag and posts "merge_chest_count_change"; an unchanged one does nothing.
    static void setUnlocked(int type, int level, bool flag = true);
    /// Sets the flag and stores the claims.
    static void setClaimed(int type, int level, bool flag);
    /// Discovered items at reward levels whose reward is not claimed.
    static int unclaimedRewardCount();
    static void loadUnlocks();
    static void loadClaims();
    static void saveUnlocks();
    static void saveClaims();
    /// A new season: no item seen and no reward claimed, in the store and in memory.
    static void reset();
    /// Forgets the flags held in memory (the statics of a fresh process).
    static void resetStatics();

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeSet> create();
    /// A new book added to parent under "LayerMergeSet".
    static LayerMergeSet* open(engine::Node* parent);

    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::ScrollView* list = nullptr;
    engine::Node* content = nullptr;
    /// Section k holds chain k (index 0 unused).
    std::array<engine::Node*, kChainCount + 1> sections{};

private:
    bool init();
    void layoutSections();
    void refreshCell(engine::Node* cell, int type, int level);
};
