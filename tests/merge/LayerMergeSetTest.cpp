// The collection book as a player meets it: the stored flags read and written whole, a new season
// that starts the book afresh (an old claim does not block the new season's reward), the chests'
// looks and their claims through the one-reward popup, the badge count and the sections shown
// by build.

#include "merge/LayerMergeSet.h"
#include "merge/ItemBlueChest.h"
#include "merge/ItemMergeSetChest.h"
#include "merge/ItemSetIcon.h"
#include "merge/MergeRules.h"
#include "merge/SceneMerge.h"

#include "MergeScreenTest.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerChestReward1.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the collection book through its static flags, the stored text behind them and the taps a
// player makes on the merge screen. Flag tests work on LayerMergeSet's statics alone; screen tests
// set the flags first, then call openMerge() and openBook(), because the icon's badge and the book
// are looked up in the running scene. The fixture listens for the count notice during the test, so
// a change of flags can be told from a mere read.
class MergeSetTest : public MergeScreenTest {
protected:
    // Counts posts of kCountNotice since SetUp. Reads and resetStatics() must leave it alone, or
    // the expected 1 after a single change would not hold.
    int countNotices = 0;

    // The base set-up runs first, then the observer is registered with the fixture as its key.
    void SetUp() override {
        MergeScreenTest::SetUp();
        engine::NotificationCenter::getInstance().addObserver(this, LayerMergeSet::kCountNotice,
                                                              [this] { ++countNotices; });
    }
    // The observer's lambda captures this fixture, so it has to go before the fixture is
    // destroyed; a later post would otherwise call into a dead object.
    void TearDown() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    // Looks the badge up afresh on each call. The result of findDeep is used unchecked, so the
    // merge screen must already be open.
    engine::Node* badge() const { return harness.findDeep("set_icon")->getChildByName("badge"); }
    // Taps the icon, gives the book half a second to appear and finds it by node name. It returns
    // null when no such layer is there, which is why callers assert on the result before using it.
    LayerMergeSet* openBook() {
        EXPECT_TRUE(harness.tap(harness.findDeep("set_icon")->getChildByName("button")));
        harness.stepSeconds(0.5);
        return dynamic_cast<LayerMergeSet*>(harness.findDeep(LayerMergeSet::kNodeName));
    }
    // Sections are indexed by chain from 0, while cell names count from 0 and levels from 1: level
    // 3 of chain 1 is "cell2" in sections[1].
    static engine::Node* cell(LayerMergeSet* book, int type, int level) {
        return book->sections[static_cast<std::size_t>(type)]->getChildByName(
            "cell" + std::to_string(level - 1));
    }
    // Null means that the cell carries no chest, which some tests expect. The cell itself must
    // exist, since its pointer is used without a check.
    static ItemMergeSetChest* chest(LayerMergeSet* book, int type, int level) {
        return dynamic_cast<ItemMergeSetChest*>(
            cell(book, type, level)->getChildByName("set_chest"));
    }
    // Builds the full stored text with one flag set: kFlagCount entries joined by "*", with no
    // separator at either end. An index outside the range would give all zeros.
    static std::string flagsWith(int index) {
        std::string text;
        for (int i = 0; i < LayerMergeSet::kFlagCount; ++i) {
            text += (i ? "*" : "") + std::string(i == index ? "1" : "0");
        }
        return text;
    }
};

// A flag's place is type * 17 + level, and 16 chains of 17 give the 272 entries. "0*2" shows that
// only a 1 counts as set, and "x*1*1" that an unreadable entry still keeps its place. The pair
// -1,18 works out to place 1, which is set in "1*1", so the expected false proves that type and
// level are checked separately and not just the resulting index.
TEST_F(MergeSetTest, FlagsAreReadWholeAndAChangeIsStoredWholeAndAnnouncedOnce) {
    const struct {
        const char* stored;
        int type;
        int level;
        bool unlocked;
    } cases[] = {{"", 1, 1, false},     {"0*1", 0, 1, true},   {"0*2", 0, 1, false},
                 {"x*1*1", 0, 2, true}, {"1", 0, 0, true},     {"", 15, 16, false},
                 {"1*1", 16, 0, false}, {"1*1", -1, 18, false}};
    for (const auto& c : cases) {
        harness.store().setString("merge_item_unlock", c.stored);
        // The statics hold the flags of the previous case; without the reset the text just stored
        // would not be the one read.
        LayerMergeSet::resetStatics();
        EXPECT_EQ(LayerMergeSet::isItemUnlocked(c.type, c.level), c.unlocked)
            << "\"" << c.stored << "\" " << c.type << "," << c.level;
        EXPECT_EQ(LayerMergeSet::unlocks.size(), 272u);
    }
    harness.store().setString("merge_item_unlock", "");
    LayerMergeSet::resetStatics();
    LayerMergeSet::setUnlocked(2, 3);
    // Place 2 * 17 + 3 = 37 holds the only 1; the other flags are written out too, although the
    // store was empty before.
    EXPECT_EQ(harness.storedString("merge_item_unlock"), flagsWith(2 * 17 + 3));
    EXPECT_EQ(countNotices, 1);
    // A marker that is no flag text. Any write would replace it, and a fresh read of it would find
    // flag 37 unset and post a second notice, so both checks below also rely on the flags staying
    // in memory.
    harness.store().setString("merge_item_unlock", "unchanged");
    LayerMergeSet::setUnlocked(2, 3);
    EXPECT_EQ(countNotices, 1) << "an unchanged flag posts nothing";
    EXPECT_EQ(harness.storedString("merge_item_unlock"), "unchanged") << "and stores nothing";
}

// Pins which levels carry a reward and the number kept for each. The number is not always coins:
// level 5 holds 1 and its claim adds a merge chest, as the claim test below shows.
TEST_F(MergeSetTest, RewardLevelsAndTheirRewards) {
    const struct {
        int level;
        bool reward;
        int amount;
    } cases[] = {{1, false, 0},   {2, false, 0},   {3, true, 500},    {4, false, 0},
                 {5, true, 1},    {6, true, 1800}, {10, true, 12000}, {16, true, 600000},
                 {17, true, 500}, {18, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LayerMergeSet::hasLevelReward(c.level), c.reward) << c.level;
        // A level past the end of rewardCoins is checked for its yes or no only, because reading
        // its amount would run off the array.
        if (c.level < static_cast<int>(LayerMergeSet::rewardCoins.size())) {
            EXPECT_EQ(LayerMergeSet::rewardCoins[static_cast<std::size_t>(c.level)], c.amount);
        }
    }
}

// Starts with one claimed reward, (1,3), and one open reward, (4,6), so the count of 1 shows that
// a claim takes its level out of the count. Both kinds of state must be gone after the season
// changes.
TEST_F(MergeSetTest, ANewSeasonStartsTheBookAfreshAnOldClaimBlockingNothing) {
    LayerMergeSet::setUnlocked(1, 3);
    LayerMergeSet::setClaimed(1, 3, true);
    LayerMergeSet::setUnlocked(4, 6);
    EXPECT_EQ(LayerMergeSet::unclaimedRewardCount(), 1);

    // The stored end lies 1296000 seconds, or 15 days, in the past. A positive time left therefore
    // means that a new season is running, and the checks that follow depend on this call having
    // come first.
    storeEndTime("merge_endtime", nowSeconds() - 1296000);
    EXPECT_GT(SceneMerge::getLeftTime(), 0);
    EXPECT_FALSE(LayerMergeSet::isClaimed(1, 3));
    EXPECT_FALSE(LayerMergeSet::isItemUnlocked(4, 6));
    EXPECT_EQ(LayerMergeSet::unclaimedRewardCount(), 0);
    // Any change writes the whole flag text, so this unlock would bring back places 20 (1,3) and
    // 74 (4,6) if the old flags were still in memory.
    LayerMergeSet::setUnlocked(2, 1);
    EXPECT_EQ(harness.storedString("merge_item_unlock"), flagsWith(2 * 17 + 1))
        << "the old season's flags are not written back";
    // The same item that was claimed last season: it counts as an open reward only if the claim
    // was cleared along with the unlock.
    LayerMergeSet::setUnlocked(1, 3);
    EXPECT_EQ(LayerMergeSet::unclaimedRewardCount(), 1) << "the new season's reward is open";
}

// Follows rewards from the badge to the purse. The claim and the badge change at the tap, while
// coins arrive only after the popup has run.
TEST_F(MergeSetTest, ChestsTakeTheirLooksAndAClaimPaysThroughTheRewardPopupOnce) {
    for (int level : {1, 2, 3, 4, 5}) {
        LayerMergeSet::setUnlocked(1, level);
    }
    LayerMergeSet::setUnlocked(15, 3);
    // Empties the purse so that the later totals, 500 and then 1000, are exactly what the claims
    // paid.
    ItemCoins::addCoins(-ItemCoins::getCoins());
    openMerge();
    EXPECT_TRUE(badge()->isVisible());
    EXPECT_EQ(textChild(badge())->getString(), "3") << "levels 3 and 5 of chain 1, the stone 3";

    LayerMergeSet* book = openBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(chest(book, 1, 4), nullptr) << "level 4 carries no chest";
    EXPECT_EQ(chest(book, 1, 2), nullptr);
    ASSERT_NE(chest(book, 1, 3), nullptr);
    // The chest's tag carries its level, counted from 1 like the levels here and not like the cell
    // names.
    EXPECT_EQ(chest(book, 1, 3)->getTag(), 3);
    EXPECT_EQ(chest(book, 1, 3)->look(), ItemMergeSetChest::Look::kClaimable);
    EXPECT_EQ(chest(book, 1, 6)->look(), ItemMergeSetChest::Look::kLocked);
    EXPECT_TRUE(chest(book, 1, 6)->greyCopy->isVisible());
    EXPECT_FALSE(chest(book, 1, 6)->button->isEnabled());
    EXPECT_TRUE(chest(book, 1, 3)->timeline->isLooping());
    EXPECT_FALSE(childByEntry(cell(book, 1, 3), 3127)->isVisible()) << "a found item shows";
    EXPECT_TRUE(childByEntry(cell(book, 1, 6), 3127)->isVisible()) << "the cover hides the rest";

    ASSERT_TRUE(harness.tap(chest(book, 1, 3)->button));
    auto* popup = dynamic_cast<LayerChestReward1*>(root->getChildByName("LayerChestReward1"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRewardKind(0), GameItem::Coins);
    EXPECT_EQ(popup->getRewardAmount(0), 500);
    EXPECT_TRUE(LayerMergeSet::isClaimed(1, 3));
    EXPECT_EQ(chest(book, 1, 3)->look(), ItemMergeSetChest::Look::kClaimed);
    EXPECT_EQ(textChild(badge())->getString(), "2");
    // The result of this tap is left unchecked, because a claimed chest need not accept it. What
    // matters is the total after six seconds: 500 and not 1000.
    harness.tap(chest(book, 1, 3)->button);
    harness.stepSeconds(6.0);
    EXPECT_EQ(ItemCoins::getCoins(), 500) << "paid once, as it lands";

    // Compares against the count just before the tap, so the starting stock does not matter. No
    // time is stepped before the check: the merge chest is credited by the tap, unlike the coins.
    const int chests = ItemBlueChest::chestCount(0);
    ASSERT_TRUE(harness.tap(chest(book, 1, 5)->button));
    EXPECT_EQ(ItemBlueChest::chestCount(0), chests + 1) << "level 5 adds a merge chest";
    popup = dynamic_cast<LayerChestReward1*>(root->getChildByName("LayerChestReward1"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRewardKind(0), GameItem::MergeChest);
    // Lets the level 5 popup finish before the next chest is tapped.
    harness.stepSeconds(6.0);
    // Chain 15 is the last section, so the list has to be scrolled down before its chest can be
    // tapped.
    book->list->jumpToBottom();
    ASSERT_TRUE(harness.tap(chest(book, 15, 3)->button));
    EXPECT_EQ(LayerMergeSet::unclaimedRewardCount(), 0);
    EXPECT_FALSE(badge()->isVisible());
    harness.stepSeconds(6.0);
    // 500 from chain 1 level 3 and 500 from chain 15 level 3; level 5 paid a chest and no coins.
    EXPECT_EQ(ItemCoins::getCoins(), 1000);
    EXPECT_TRUE(harness.missingResources().empty());
}

// Chains 9 to 14 appear in pairs: build 1 shows 9 and 10, build 2 adds 11 and 12, build 3 adds 13
// and 14, and build 4 changes nothing further. The list's height grows along with them.
TEST_F(MergeSetTest, LaterChainsJoinTheBookWithTheBuilds) {
    const struct {
        int build;
        bool shown[6];
        float height;
    } cases[] = {{0, {false, false, false, false, false, false}, 3699.0f},
                 {1, {true, true, false, false, false, false}, 4694.0f},
                 {2, {true, true, true, true, false, false}, 5687.0f},
                 {3, {true, true, true, true, true, true}, 6806.0f},
                 {4, {true, true, true, true, true, true}, 6806.0f}};
    openMerge();
    for (const auto& c : cases) {
        harness.store().setInt("merge_build_index", c.build);
        // The book is opened anew for each build and removed at the end of the loop, so the
        // sections and height checked belong to the build index just stored.
        LayerMergeSet* book = LayerMergeSet::open(root.get());
        ASSERT_NE(book, nullptr);
        for (int k = 9; k <= 14; ++k) {
            EXPECT_EQ(book->sections[static_cast<std::size_t>(k)]->isVisible(), c.shown[k - 9])
                << "build " << c.build << " chain " << k;
        }
        EXPECT_TRUE(book->sections[8]->isVisible());
        EXPECT_EQ(book->list->getInnerContainerSize().height, c.height);
        // The last chain closes up beneath whatever is shown, 100 above the bottom edge of the
        // content: at build 0 its y is 100 - 3699 = -3599, at build 3 it is 100 - 6806 = -6706.
        EXPECT_EQ(book->sections[15]->getPositionY(), 100.0f - c.height);
        book->removeFromParent();
    }
}

} // namespace
