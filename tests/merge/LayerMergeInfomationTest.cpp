// The item chain popup: every level of the chain, pictured once the collection book has it and
// locked before, whatever item opened the popup.

#include "merge/LayerMergeInfomation.h"
#include "merge/LayerMergeSet.h"
#include "merge/MergeRules.h"
#include "merge/SceneMerge.h"

#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Opens the popup on a fresh merge scene for three chains and reads its sixteen level entries back
// through the widget tree. entryOf turns one child of the list into an Entry, so the loop compares
// plain values with the case's found set and chain length. The unlocks are recorded before the
// popup opens, because the lock and picture flags are read straight afterwards with no further
// refresh.
struct Entry {
    bool visible;
    bool locked;
    bool pictured;
    std::string label;
};

// An entry is found by its name, a prefix plus its number. An absent child gives an all-false
// Entry with an empty label, which fails the visibility check inside the chain but passes past its
// end.
Entry entryOf(const LayerMergeInfomation& popup, int n) {
    engine::Node* entry = popup.levelList->getChildByName(getEncString(93) + std::to_string(n));
    if (!entry) {
        return {};
    }
    return {entry->isVisible(), childByEntry(entry, 3127)->isVisible(),
            childByEntry(entry, 55)->isVisible(),
            textChild(childByEntry(entry, 3128))->getString()};
}

TEST(MergeInfomation, ChainEntriesFollowTheChainAndTheCollectionBook) {
    const struct {
        int type;
        int level;
        std::set<int> found;
        int levels;
        int nameRow;
    } cases[] = {{14, 9, {1, 2, 3, 8, 16}, 16, 463}, {15, 2, {1}, 3, 464}, {3, 4, {}, 10, 452}};
    for (const auto& c : cases) {
        GameHarness harness;
        for (int level : c.found) {
            LayerMergeSet::setUnlocked(c.type, level);
        }
        auto root = SceneMerge::create();
        harness.runningScene()->addChild(root);
        LayerMergeInfomation* popup = LayerMergeInfomation::open(root.get(), c.type, c.level);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->nameText->getString(),
                  getStringById(c.nameRow) + " lv." + std::to_string(c.level));
        // Runs to 16, the longest chain among the cases. For type 15 with 3 levels, entries 4 to
        // 16 must be hidden and their other flags are not looked at.
        for (int n = 1; n <= 16; ++n) {
            const Entry e = entryOf(*popup, n);
            const bool found = c.found.contains(n);
            EXPECT_EQ(e.visible, n <= c.levels) << c.type << " entry " << n;
            if (n > c.levels) {
                continue;
            }
            EXPECT_EQ(e.label, std::to_string(n));
            EXPECT_EQ(e.locked, !found) << c.type << " entry " << n;
            EXPECT_EQ(e.pictured, found) << c.type << " entry " << n;
        }
        // The item that opened the popup is locked until the book records it.
        EXPECT_EQ(entryOf(*popup, c.level).locked, !c.found.contains(c.level));
        auto* close = popup->closeButton;
        harness.tap(close);
        // The node is looked up only after 0.4 stepped seconds, not right at the tap.
        harness.stepSeconds(0.4);
        EXPECT_EQ(root->getChildByName(LayerMergeInfomation::kNodeName), nullptr);
    }
}

} // namespace
