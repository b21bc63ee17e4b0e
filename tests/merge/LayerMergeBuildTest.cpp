// The merge builds as a player meets them: which items a build still needs and how many chains
// it puts in play, the ready items found on the board and in storage and their row, a build
// finished by placing its ready items (the reward counts up, pays once and opens the next build),
// the last build's reward, a ready item that is gone by the time it lands, the pages, the
// overview and the help.

#include "merge/LayerMergeBuild.h"
#include "merge/ItemMergeBuildIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeBuildHelp.h"
#include "merge/LayerMergeBuildReward.h"
#include "merge/LayerMergeOverView.h"
#include "merge/MergeBuildRules.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"
#include "merge/SceneMerge.h"

#include "MergeScreenTest.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// "1" for each placed index of a build, "0" otherwise.
std::string flagsText(int count, const std::vector<int>& unplaced) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const bool open = std::find(unplaced.begin(), unplaced.end(), i) != unplaced.end();
        // The star goes before each entry but the first, so flagsText(3, {1}) gives "1*0*1" with
        // no star at the end.
        text += (i ? "*" : "") + std::string(open ? "0" : "1");
    }
    return text;
}

// Fixture for the build screen on top of the merge screen from MergeScreenTest. Builds are seeded
// in the store before openMerge(), screens are opened by tapping as a player would, and the
// lookups run anew on each call because screens come and go during a test.
class MergeBuildTest : public MergeScreenTest {
protected:
    int readyNotices = 0;

    void SetUp() override {
        MergeScreenTest::SetUp();
        engine::NotificationCenter::getInstance().addObserver(
            this, ItemMergeBuildIcon::kReadyNotice, [this] { ++readyNotices; });
    }
    // The observer captures this, so it must be gone before the fixture is destroyed.
    void TearDown() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    void storeBuild(int index, const std::string& flags) {
        // Writes only the store. Flags the build code already holds in memory are not touched,
        // which is why a test that seeds several builds in a row also resets the statics.
        harness.store().setInt("merge_build_index", index);
        harness.store().setString("merge_build_finished" + std::to_string(index), flags);
    }
    LayerMergeBuild* buildScreen() const {
        // Null when the merge screen or the build screen is not there, so the same lookup also
        // proves that a screen has closed.
        return dynamic_cast<LayerMergeBuild*>(
            root ? root->getChildByName(getEncString(LayerMergeBuild::kNodeNameEntry)) : nullptr);
    }
    LayerMergeBuildReward* rewardPopup() const {
        return dynamic_cast<LayerMergeBuildReward*>(
            root ? root->getChildByName(getEncString(LayerMergeBuildReward::kNodeNameEntry))
                 : nullptr);
    }
    // Taps the build button on the merge screen, as the player opens the build screen.
    LayerMergeBuild* tapBuildIcon() {
        engine::Node* icon = harness.findDeep("build_icon_inner");
        // A missing icon passes a null node on to tap, and the expectation reports it.
        EXPECT_TRUE(harness.tap(icon ? icon->getChildByName("button") : nullptr));
        harness.stepSeconds(1.0);
        return buildScreen();
    }
    std::vector<engine::Node*> readyNodes() const {
        std::vector<engine::Node*> nodes;
        if (LayerMergeBuild* screen = buildScreen(); screen && screen->readyRow) {
            for (const auto& child : screen->readyRow->getChildren()) {
                nodes.push_back(child.get());
            }
        }
        return nodes;
    }
    bool tapReady(std::size_t j) {
        const std::vector<engine::Node*> nodes = readyNodes();
        // An index past the row gives false instead of reading beyond the list.
        return j < nodes.size() && harness.tap(nodes[j]->getChildByName("button"));
    }
    // A button of the build screen's panel: a group's child.
    engine::Node* screenButton(int group, int entry) const {
        LayerMergeBuild* screen = buildScreen();
        engine::Node* panel = screen ? childByEntry(screen->getRoot(), 1) : nullptr;
        return childByEntry(childByEntry(panel, group), entry);
    }
    // The sounds played since the last call.
    std::vector<std::string> newSounds() {
        const std::vector<std::string> all = harness.soundsPlayed();
        // The harness list only grows, so the part after the remembered length is new. Calling
        // this and dropping the result sets a fresh starting point.
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(soundsSeen_),
                                       all.end());
        soundsSeen_ = all.size();
        return fresh;
    }
    static bool has(const std::vector<std::string>& sounds, const std::string& name) {
        return std::ranges::find(sounds, "wonderful/" + name + ".ogg") != sounds.end();
    }
    std::size_t soundsSeen_ = 0;
    // Adds the difference to the balance: with 300 coins, setCoins(1000) adds 700, and a lower
    // target adds a negative amount.
    static void setCoins(int coins) { ItemCoins::addCoins(coins - ItemCoins::getCoins()); }
};

// --- rules --------------------------------------------------------------------------------------

TEST_F(MergeBuildTest, ChainsInPlayFollowTheBuildIndexReadInRange) {
    // Each build adds two chains to the first eight until 14 is reached at index 3. Stored values
    // outside the range act like the nearest end: -3 gives 8 and 99 gives 14.
    const struct {
        int stored;
        int chains;
    } cases[] = {{0, 8}, {1, 10}, {2, 12}, {3, 14}, {4, 14}, {5, 14}, {-3, 8}, {99, 14}};
    for (const auto& c : cases) {
        harness.store().setInt("merge_build_index", c.stored);
        EXPECT_EQ(LayerMergeBuild::spawnTypeCount(), c.chains) << c.stored;
    }
}

TEST_F(MergeBuildTest, AnItemIsNeededWhileTheCurrentBuildListsItUnplaced) {
    // Flags are matched to a build's items by position, and positions the text does not reach
    // count as unplaced. So 28 ones leave the 29th item of build 4, {13, 15}, still needed, while
    // 29 ones do not.
    const struct {
        const char* what;
        int build;
        std::string flags;
        MergeItem item;
        bool needed;
    } cases[] = {
        {"first item of build 0", 0, "", {1, 5}, true},
        {"placed", 0, "1", {1, 5}, false},
        {"a token other than 1 is not placed", 0, "2*1", {1, 5}, true},
        {"the second is placed, the first not", 0, "0*1", {1, 5}, true},
        {"level 4 or lower never", 2, "", {4, 4}, false},
        {"not in build 0", 0, "", {4, 5}, false},
        {"in build 2", 2, "", {4, 5}, true},
        {"last item of build 4", 4, flagsText(28, {}), {13, 15}, true},
        {"all of build 4 placed", 4, flagsText(29, {}), {13, 15}, false},
        {"build 4's only item of chain 14 level 16", 4, "", {14, 16}, true},
        {"not in build 3", 3, "", {14, 16}, false},
        {"no item", 0, "", {0, 5}, false},
    };
    for (const auto& c : cases) {
        // Read as a fresh process reads them.
        storeBuild(c.build, c.flags);
        // Drops the flags held from the case before; without this the newly stored text would not
        // be read.
        LayerMergeBuild::resetStatics();
        EXPECT_EQ(LayerMergeBuild::isNeededByBuild(c.item.type, c.item.level), c.needed) << c.what;
    }
}

TEST_F(MergeBuildTest, StoredFlagsReadAsPlacedOnlyForOnesAndArePaddedTo29) {
    // The x is no number and counts as unplaced, but it still takes up index 3, so the ones after
    // it keep their positions. The rest of the list is filled up to 29 with unplaced flags.
    storeBuild(1, "1*0*1*x*1*1.0*");
    LayerMergeBuild::loadFinished(1);
    ASSERT_EQ(LayerMergeBuild::finished.size(), 29u);
    EXPECT_EQ(LayerMergeBuild::placedCount(1), 4) << "indices 0, 2, 4 and 5 (\"1.0\" reads 1)";
    EXPECT_FALSE(LayerMergeBuild::finished[3]);
    EXPECT_FALSE(LayerMergeBuild::finished[28]);
    // There is no build 7, and asking for it gives zero instead of an error.
    EXPECT_EQ(LayerMergeBuild::placedCount(7), 0);
}

TEST_F(MergeBuildTest, CountUpShowsARollingFigureAndTheCoinsAtTheLastStep) {
    // The figures before step 120 are only for show and are no share of the coins: step 119 of
    // 10000 reads 10209, more than the reward. Only the last step gives the real amount, with
    // separators.
    const struct {
        int coins;
        int step;
        const char* text;
    } cases[] = {{10000, 1, "321"},          {10000, 10, "210"},     {10000, 60, "5210"},
                 {10000, 119, "10209"},      {10000, 120, "10,000"}, {1000000, 1, "8321"},
                 {1000000, 120, "1,000,000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(mergeCountUpText(c.coins, c.step), c.text) << c.coins << " step " << c.step;
    }
}

TEST_F(MergeBuildTest, ReadyItemsSitInTheirRowOneTwoOrFiveOfWhichThreeShow) {
    const struct {
        int count;
        std::vector<float> xs;
    } cases[] = {
        {1, {0.0f}}, {2, {-100.0f, 100.0f}}, {5, {-140.0f, 10.0f, 160.0f, 310.0f, 460.0f}}};
    // Build 0's items (1,5), (3,6), (3,7), (4,6) and (5,5) on the board, (1,7) once in storage.
    const MergeItem wanted[] = {{1, 5}, {3, 6}, {3, 7}, {4, 6}, {5, 5}};
    for (const auto& c : cases) {
        MergeBoardItems items{};
        for (int j = 0; j < c.count; ++j) {
            items[static_cast<std::size_t>(j)] = wanted[j];
            // The same item again ten cells further on, to show that duplicates on the board are
            // listed once.
            items[static_cast<std::size_t>(j + 10)] = wanted[j];
        }
        items[20] = {1, 4};
        openMerge(items);
        EXPECT_EQ(ItemMergeBuildIcon::finishedItems.size(), static_cast<std::size_t>(c.count))
            << "each item once, a level-4 item never";
        LayerMergeBuild* screen = tapBuildIcon();
        ASSERT_NE(screen, nullptr);
        const std::vector<engine::Node*> nodes = readyNodes();
        ASSERT_EQ(nodes.size(), static_cast<std::size_t>(c.count));
        for (int j = 0; j < c.count; ++j) {
            EXPECT_FLOAT_EQ(nodes[j]->getPositionX(), c.xs[j]) << c.count << " items, #" << j;
            EXPECT_EQ(nodes[j]->isVisible(), j < 3);
            // The tag carries the item's position in the build's list, which ties the node to the
            // flag it will set.
            EXPECT_EQ(nodes[j]->getTag(),
                      LayerMergeBuild::requiredIndex(0, wanted[j].type, wanted[j].level));
        }
        EXPECT_FALSE(screen->goButton->isVisible()) << "items are ready";
        // The next round opens a new merge screen, so this one has to be gone first.
        root->removeFromParent();
        harness.stepSeconds(0.5);
    }
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(MergeBuildTest, ReadyItemsAreFoundOnTheBoardAndInStorageInThatOrder) {
    // Read in pairs, storage holds {3, 6}, {1, 5} and {5, 9}. The board is scanned first, so its
    // {1, 5} and {5, 5} lead, and the stored {1, 5} is skipped as already listed.
    harness.store().setString("merge_storage", "3*6*1*5*5*9");
    MergeBoardItems items{};
    items[4] = {1, 5};
    items[5] = {5, 5};
    openMerge(items);
    const std::vector<std::pair<float, float>> expected{{1, 5}, {5, 5}, {3, 6}, {5, 9}};
    EXPECT_EQ(ItemMergeBuildIcon::finishedItems, expected);
    EXPECT_GE(readyNotices, 1);
    EXPECT_EQ(textChild(harness.findDeep("build_progress"))->getString(), "0/13");
}

TEST_F(MergeBuildTest, TheIconPlaysANewReadyItemInAndPointsTheGuideAtIt) {
    auto guide = LayerGuide::create();
    harness.runningScene()->addChild(guide, 1);
    MergeBoardItems items{};
    // Two level-4 items: neither is needed yet, but merging them gives {1, 5}, which build 0
    // lists.
    items[mergeCellIndex(0, 3)] = {1, 4};
    items[mergeCellIndex(1, 3)] = {1, 4};
    openMerge(items);
    auto* icon =
        dynamic_cast<ItemMergeBuildIcon*>(root->getChildByName(ItemMergeBuildIcon::kNodeName));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->timeline->getCurrentFrame(), 0);
    EXPECT_EQ(icon->thumbnail->getSpriteFrameName(), "thread/cheer/thumbnail0.png");
    EXPECT_TRUE(ItemMergeBuildIcon::finishedItems.empty());

    // The player merges the two into an item the build needs.
    LayerMergeBoard* board = root->board;
    // Cell positions are relative to the board, while touches are given in world coordinates.
    harness.drag(board->convertToWorldSpace(LayerMergeBoard::cellPosition(0, 3)),
                 board->convertToWorldSpace(LayerMergeBoard::cellPosition(1, 3)));
    // Stops part of the way through the icon's animation, so that it can be seen playing while the
    // guide is still unmarked.
    harness.stepSeconds(0.5);
    ASSERT_EQ(ItemMergeBuildIcon::finishedItems.size(), 1u);
    EXPECT_TRUE(icon->timeline->isPlaying());
    EXPECT_GT(icon->timeline->getCurrentFrame(), 0);
    EXPECT_EQ(icon->newestItem->getSpriteFrameName(), NodeMergeCell::itemSpritePath(1, 5));
    EXPECT_EQ(harness.storedInt("merge_build_guide"), 0);
    harness.stepSeconds(1.5);
    EXPECT_EQ(harness.storedInt("merge_build_guide"), 1) << "the guide points at the icon";
}

// --- a build finished -----------------------------------------------------------------------

TEST_F(MergeBuildTest, PlacingTheLastReadyItemFinishesTheBuildAndItsRewardPaysOnce) {
    // Everything in build 0 is placed but index 0, which is {1, 5}, so a single item completes it.
    storeBuild(0, flagsText(13, {0}));
    setCoins(1000);
    MergeBoardItems items{};
    // Index 8 is column 1, row 1 on the seven-column board.
    items[8] = {1, 5};
    openMerge(items);
    newSounds();
    LayerMergeBuild* screen = tapBuildIcon();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(has(newSounds(), "qx_cla_harvard"));
    // A page names its pieces by chain and level, joined with an underscore.
    engine::Node* child = screen->pages[0]->getChildByName("1_5");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(screen->progressText->getString(), "12/13");

    ASSERT_TRUE(tapReady(0));
    EXPECT_TRUE(readyNodes().empty()) << "the ready node leaves the row at once";
    // Long enough for the item to arrive. Only then is it taken from the board and its flag saved;
    // the progress text and the finished mark are checked after a further wait.
    harness.stepSeconds(0.8);
    EXPECT_EQ(onBoard({1, 5}), 0) << "the item was given up at its arrival";
    // The 13 real entries are all placed; the saved list is always 29 long, so indices 13 to 28
    // follow as zeros.
    EXPECT_EQ(harness.storedString("merge_build_finished0"),
              flagsText(29, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_TRUE(child->isVisible());
    harness.stepSeconds(1.5);
    EXPECT_EQ(screen->progressText->getString(), "13/13");
    EXPECT_TRUE(screen->completeMark->isVisible());
    LayerMergeBuildReward* reward = rewardPopup();
    ASSERT_NE(reward, nullptr) << "the finished page opens the reward";
    EXPECT_TRUE(has(newSounds(), "qx_aut_commit"));
    EXPECT_EQ(harness.storedInt("merge_build_index"), 0) << "nothing advances before the claim";

    // Lets the count-up run to its last step before the button is tapped.
    harness.stepSeconds(2.5);
    EXPECT_EQ(reward->coinText->getString(), "10,000");
    ASSERT_TRUE(reward->button->isEnabled());
    ASSERT_TRUE(harness.tap(reward->button));
    EXPECT_EQ(harness.storedInt("merge_build_index"), 1) << "the next build with the coins";
    // The claim first records the coins as pending in the store; they join the balance of 1000
    // later, giving 11000.
    EXPECT_EQ(harness.storedInt(ItemCoins::kPendingKey), 10000);
    EXPECT_TRUE(has(newSounds(), "qx_win_traverse"));
    // A second tap while the popup is still closing must not add another 10000 or advance the
    // build again.
    harness.tap(reward->button);
    EXPECT_EQ(harness.storedInt(ItemCoins::kPendingKey), 10000) << "the claim is taken once";
    EXPECT_EQ(screen->shownPage(), 1) << "the build screen turns to the next build";
    harness.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), 11000);
    EXPECT_EQ(rewardPopup(), nullptr);
    EXPECT_EQ(LayerMergeBuild::spawnTypeCount(), 10);
    EXPECT_EQ(textChild(harness.findDeep("build_progress"))->getString(), "0/15");

    // Page 0 stays complete but opens no second reward.
    screen->showPage(0, false);
    harness.stepSeconds(2.0);
    EXPECT_EQ(rewardPopup(), nullptr);
    EXPECT_EQ(ItemCoins::getCoins(), 11000);
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(MergeBuildTest, TheLastBuildPaysAMillionOnceAlsoWhenItsPopupWasLeftUnclaimed) {
    // All 29 items of the last build are placed, so the reward is due as soon as the screen opens.
    storeBuild(4, flagsText(29, {}));
    setCoins(0);
    openMerge({});
    ASSERT_NE(tapBuildIcon(), nullptr);
    ASSERT_NE(rewardPopup(), nullptr);
    EXPECT_EQ(harness.storedInt("merge_build_all"), 0) << "not marked while unclaimed";

    // The merge layer goes with the popup still open: the reward returns next time.
    root->removeFromParent();
    harness.stepSeconds(0.5);
    openMerge({});
    ASSERT_NE(tapBuildIcon(), nullptr);
    LayerMergeBuildReward* reward = rewardPopup();
    ASSERT_NE(reward, nullptr);
    harness.stepSeconds(2.5);
    ASSERT_TRUE(harness.tap(reward->button));
    // No build follows the last one and the index stays at 4, so this separate mark is what keeps
    // the reward from being paid again.
    EXPECT_EQ(harness.storedInt("merge_build_all"), 1);
    EXPECT_EQ(harness.storedInt("merge_build_index"), 4);
    harness.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), 1000000);

    root->removeFromParent();
    harness.stepSeconds(0.5);
    // Third opening, now with the mark set: the page still shows as complete, but no popup comes
    // up and the balance stays the same.
    openMerge({});
    LayerMergeBuild* screen = tapBuildIcon();
    ASSERT_NE(screen, nullptr);
    harness.stepSeconds(1.0);
    EXPECT_TRUE(screen->completeMark->isVisible());
    EXPECT_EQ(rewardPopup(), nullptr);
    EXPECT_EQ(ItemCoins::getCoins(), 1000000);
    EXPECT_EQ(LayerMergeBuild::spawnTypeCount(), 14);
}

TEST_F(MergeBuildTest, AReadyItemThatIsGoneWhenItLandsPlacesNothing) {
    storeBuild(0, "");
    MergeBoardItems items{};
    items[8] = {1, 5};
    openMerge(items);
    LayerMergeBuild* screen = tapBuildIcon();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tapReady(0));
    // Taken away while it flies (the fixture stands for any way the board lost it).
    root->board->clearCell(1, 1);
    harness.stepSeconds(2.0);
    // The stored text is still the seeded empty one: a landing without its item neither sets a
    // flag nor saves the list.
    EXPECT_EQ(harness.storedString("merge_build_finished0"), "");
    EXPECT_EQ(LayerMergeBuild::placedCount(0), 0);
    EXPECT_FALSE(screen->pages[0]->getChildByName("1_5")->isVisible());
    EXPECT_TRUE(ItemMergeBuildIcon::finishedItems.empty()) << "the ready list was scanned again";
    // The button shows when no item is ready, so it has to come back after the new scan.
    EXPECT_TRUE(screen->goButton->isVisible());
    EXPECT_TRUE(LayerMergeBuild::isNeededByBuild(1, 5));
}

TEST_F(MergeBuildTest, AStoredItemIsTakenFromStorageWhenTheBoardHasNone) {
    storeBuild(0, "");
    // Only two of the three slots are written here. Taking {1, 5} empties its slot in place and
    // saves the list at full length, so {2, 2} does not move.
    harness.store().setString("merge_storage", "2*2*1*5");
    openMerge({});
    ASSERT_NE(tapBuildIcon(), nullptr);
    ASSERT_TRUE(tapReady(0));
    harness.stepSeconds(2.0);
    EXPECT_EQ(harness.storedString("merge_storage"), "2*2*0*0*0*0");
    EXPECT_EQ(LayerMergeBuild::placedCount(0), 1);
    EXPECT_FALSE(LayerMergeBuild::isNeededByBuild(1, 5));
}

// --- pages, overview, help ------------------------------------------------------------------

TEST_F(MergeBuildTest, PagesTurnWithinTheFiveBuildsAndTheIconAlwaysOpensTheCurrentOne) {
    // Two flags on a build of 20 items give 2/20; the entries left out count as unplaced.
    storeBuild(2, "1*1");
    openMerge({});
    LayerMergeBuild* screen = tapBuildIcon();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownPage(), 2);
    EXPECT_EQ(screen->progressText->getString(), "2/20");
    EXPECT_TRUE(screen->bottomPanel->isVisible());
    ASSERT_TRUE(harness.tap(screen->nextButton));
    // Tapped without letting the first turn finish, so a turn already under way must not swallow
    // the second: page 2 goes to 4.
    ASSERT_TRUE(harness.tap(screen->nextButton));
    harness.stepSeconds(1.0);
    EXPECT_EQ(screen->shownPage(), 4);
    EXPECT_FALSE(screen->nextButton->isVisible());
    EXPECT_FALSE(screen->bottomPanel->isVisible()) << "only the current build's page";
    EXPECT_EQ(screen->rewardText->getString(), "1,000,000");
    EXPECT_EQ(screen->progressText->getString(), "0/29");
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(harness.tap(screen->previousButton));
        harness.stepSeconds(1.0);
    }
    EXPECT_EQ(screen->shownPage(), 0);
    EXPECT_FALSE(screen->previousButton->isVisible());
    EXPECT_FALSE(screen->pages[2]->isVisible());
    // Turning fades the old page, so its opacity must be restored or it would come back faint.
    EXPECT_EQ(screen->pages[2]->getOpacity(), 255) << "a page hidden gets its opacity back";

    ASSERT_TRUE(harness.tap(screenButton(244, 213)));
    harness.stepSeconds(1.0);
    EXPECT_EQ(buildScreen(), nullptr);
    EXPECT_EQ(LayerMergeBuild::selectIndex, 0) << "the page outlives the screen";
    screen = tapBuildIcon();
    ASSERT_NE(screen, nullptr);
    // Page 0 was remembered, yet the icon goes to build 2, the current one.
    EXPECT_EQ(screen->shownPage(), 2);
}

TEST_F(MergeBuildTest, TheOverviewScalesByScrollAndPicksAPage) {
    // An item loses 0.2 of its scale per step of distance from the scroll position, and never more
    // than that: item 1 at 0.5 gives 0.9, while item 2 at 0.5 is 1.5 steps away and stays at 0.8.
    const struct {
        int k;
        float d;
        float scale;
    } cases[] = {
        {0, 0.0f, 1.0f}, {1, 0.0f, 0.8f}, {1, 0.5f, 0.9f}, {2, 0.5f, 0.8f}, {3, 3.25f, 0.95f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(mergeOverviewItemScale(c.k, c.d), c.scale) << c.k << " at " << c.d;
    }
    storeBuild(1, "");
    openMerge({});
    LayerMergeBuild* screen = tapBuildIcon();
    ASSERT_TRUE(harness.tap(screen->overviewButton));
    auto* overview =
        dynamic_cast<LayerMergeOverView*>(root->getChildByName(LayerMergeOverView::kNodeName));
    ASSERT_NE(overview, nullptr);
    // Items are 574.43 units apart, so build 1 is centred with the container moved left by one
    // such width.
    EXPECT_FLOAT_EQ(overview->list->getInnerContainerPosition().x, -574.43f);
    EXPECT_FLOAT_EQ(overview->items[1]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(overview->items[3]->getScale(), 0.8f);
    EXPECT_TRUE(overview->markers[1]->isVisible());
    EXPECT_FALSE(overview->markers[0]->isVisible());
    EXPECT_EQ(textChild(overview->markers[1])->getString(), getStringById(433));
    // Halfway between items 2 and 3, so item 2 is half a step away and should be near 0.9.
    overview->list->setInnerContainerPosition({-2.5f * 574.43f, 0.0f});
    EXPECT_NEAR(overview->items[2]->getScale(), 0.9f, 1e-3) << "the container x is truncated";

    // The page already shown only closes; another one is turned to.
    overview->list->setInnerContainerPosition({-574.43f, 0.0f});
    // Lets the list settle before the tap, so the touch meets the button at rest.
    harness.stepSeconds(1.5);
    ASSERT_TRUE(harness.tap(overview->items[1]->getChildByName("button1")));
    harness.stepSeconds(1.5);
    EXPECT_EQ(root->getChildByName(LayerMergeOverView::kNodeName), nullptr);
    EXPECT_EQ(screen->shownPage(), 1);
    ASSERT_TRUE(harness.tap(screen->overviewButton));
    overview =
        dynamic_cast<LayerMergeOverView*>(root->getChildByName(LayerMergeOverView::kNodeName));
    ASSERT_NE(overview, nullptr);
    overview->list->setInnerContainerPosition({-3.0f * 574.43f, 0.0f});
    harness.stepSeconds(1.5);
    ASSERT_TRUE(harness.tap(overview->items[3]->getChildByName("button3")));
    harness.stepSeconds(1.5);
    EXPECT_EQ(screen->shownPage(), 3);
}

TEST_F(MergeBuildTest, TheHelpShowsItsSecondRowTwice) {
    openMerge({});
    LayerMergeBuild* screen = tapBuildIcon();
    ASSERT_TRUE(harness.tap(screenButton(244, 246)));
    engine::Node* help = root->getChildByName(LayerMergeBuildHelp::kNodeName);
    ASSERT_NE(help, nullptr);
    engine::Node* panel = harness.findDeep("build_help")->getChildByName("panel");
    const std::string second = breakIntoLines(getStringById(431), 3);
    // The first row shows string 430, and the two below it both show string 431, each broken into
    // lines the same way.
    EXPECT_EQ(dynamic_cast<engine::Text*>(childByEntry(panel, 296))->getString(),
              breakIntoLines(getStringById(430), 3));
    EXPECT_EQ(dynamic_cast<engine::Text*>(childByEntry(panel, 297))->getString(), second);
    EXPECT_EQ(dynamic_cast<engine::Text*>(childByEntry(panel, 298))->getString(), second);
    harness.stepSeconds(2.0);
    ASSERT_TRUE(harness.tap(childByEntry(panel, 213)));
    harness.stepSeconds(0.5);
    EXPECT_EQ(root->getChildByName(LayerMergeBuildHelp::kNodeName), nullptr);
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(MergeBuildTest, ANewSeasonForgetsTheFlagsHeldInMemory) {
    storeBuild(2, flagsText(20, {3}));
    // This question also loads the flags of build 2 into memory, which is the state the new season
    // has to discard.
    EXPECT_FALSE(LayerMergeBuild::isNeededByBuild(6, 9));
    // 1296000 seconds are 15 days, so the stored season ended well before now.
    storeEndTime("merge_endtime", nowSeconds() - 1296000);
    // Asking for the time left has to notice the ended season and begin another, so the answer is
    // positive again and the build index is back at 0.
    EXPECT_GT(SceneMerge::getLeftTime(), 0);
    EXPECT_EQ(LayerMergeBuild::buildIndex(), 0);
    EXPECT_TRUE(LayerMergeBuild::isNeededByBuild(1, 5));
    // Saving writes whatever is in memory. If the old flags had been kept, their ones would turn
    // up under build 0.
    LayerMergeBuild::saveFinished();
    EXPECT_EQ(harness.storedString("merge_build_finished0").find('1'), std::string::npos)
        << "nothing of the old season is written back";
}

} // namespace
