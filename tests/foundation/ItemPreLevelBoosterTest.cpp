/*
 * Tests the booster slot shown before a level and the star bar shown during one, each bound to a
 * loaded layout in a running scene. The slot tests store level, count, coins and unlimited time,
 * bind a slot, then look at which nodes are visible or tap its button. The selection is kept in
 * the static LayerPlayLevel::isSelect, the score and star count in statics of
 * ItemLevelStarProgress, so they need resetting by hand. One test also kills the process inside a
 * purchase to compare the stored coins with the stored boosters.
 */
#include "foundation/ItemPreLevelBooster.h"

#include "support/GameHarness.h"

#include "board/LayerPlayLevel.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

namespace {

constexpr const char* kSlotLayout = "lead/popups/pre_level_booster.csb";

struct Slot {
    std::shared_ptr<engine::Node> root;
    std::shared_ptr<ItemPreLevelBooster> slot;

    engine::Node* node(const char* name) const { return root->getChildByName(name); }
    bool shown(const char* name) const { return node(name)->isVisible(); }
    engine::Widget* button() const { return root->getChildByName<engine::Widget>("button"); }
    std::string text(const char* name) const {
        return node(name)->getChildByName<engine::Text>("Text")->getString();
    }
};

// The root joins the running scene before the slot is bound to it. Whatever state a test wants has
// to be stored before this call, because the first checks read the nodes without a refresh.
Slot bindSlot(GameHarness& h, GameItem kind) {
    Slot s;
    s.root = engine::loadLayout(kSlotLayout);
    h.runningScene()->addChild(s.root);
    s.slot = ItemPreLevelBooster::create(kind);
    s.slot->bindNode(s.root.get(), h.runningScene());
    return s;
}

class PreLevelBoosterTest : public ::testing::Test {
protected:
    // isSelect is static and outlives a test, so it is cleared on both sides. A choice left behind
    // would turn the next test's first tap into a deselection.
    void SetUp() override { LayerPlayLevel::isSelect = {}; }
    void TearDown() override { LayerPlayLevel::isSelect = {}; }
};

} // namespace

TEST_F(PreLevelBoosterTest, SlotStatesFollowUnlockUnlimitedSelectionAndCount) {
    // Lightning unlocks at level 11.
    struct Case {
        const char* what;
        int level;
        int count;
        int unlimitedSeconds;
        bool selected;
        // Expected: A, its opacity, B, price, count, C, timer, button enabled, selected after.
        bool a;
        int aOpacity;
        bool b, price, countPanel, c, timer, enabled, selectedAfter;
    };
    // The rows show which state wins. At level 10 unlimited time changes nothing. At level 11 it
    // hides info, disables the button and turns the selection on by itself, false before and true
    // after. Without it, an unselected slot shows the badge for a count of 3 and the price for a
    // count of 0.
    const Case cases[] = {
        {"locked", 10, 3, 0, false, true, 128, false, false, false, false, false, false, false},
        {"locked ignores unlimited", 10, 3, 600, false, true, 128, false, false, false, false,
         false, false, false},
        {"unlimited", 11, 3, 600, false, false, 255, true, false, false, false, true, false, true},
        {"selected", 11, 3, 0, true, false, 255, true, false, false, true, false, true, true},
        {"owned", 11, 3, 0, false, true, 255, false, false, true, false, false, true, false},
        {"none owned", 11, 0, 0, false, true, 255, false, true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Each row needs its own harness: the unlimited row adds 600 s, and the row after it
        // expects no timer.
        GameHarness h;
        LayerPlayLevel::isSelect = {};
        LevelDataManager::setLevel(c.level);
        setStoredInt("booster_count3", c.count);
        if (c.unlimitedSeconds > 0) {
            ItemManager::addUnlimitedTime(GameItem::UnlimitedLightning, c.unlimitedSeconds);
        }
        // Index 0 is Lightning's entry. It is set before binding, so that the slot's first view
        // already takes it into account.
        LayerPlayLevel::isSelect[0] = c.selected;
        Slot s = bindSlot(h, GameItem::Lightning);
        EXPECT_EQ(s.shown("info"), c.a) << c.what;
        EXPECT_EQ(s.node("info")->getOpacity(), c.aOpacity) << c.what;
        EXPECT_EQ(s.node("rewards_content1")->getOpacity(), c.aOpacity) << c.what;
        EXPECT_EQ(s.shown("selected"), c.b) << c.what;
        EXPECT_EQ(s.shown("pack_coins"), c.price) << c.what;
        EXPECT_EQ(s.shown("count_badge"), c.countPanel) << c.what;
        EXPECT_EQ(s.shown("tick"), c.c) << c.what;
        EXPECT_EQ(s.shown("timer"), c.timer) << c.what;
        EXPECT_EQ(s.button()->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(LayerPlayLevel::isSelect[0], c.selectedAfter) << c.what;
    }
}

TEST_F(PreLevelBoosterTest, SlotShowsOnlyItsKindsPictureAndItsTexts) {
    GameHarness h;
    LevelDataManager::setLevel(20);
    setStoredInt("booster_count5", 0);
    Slot s = bindSlot(h, GameItem::RocketTiles);
    EXPECT_FALSE(s.shown("rewards_content1"));
    EXPECT_FALSE(s.shown("rewards_content2"));
    EXPECT_TRUE(s.shown("rewards_content3"));
    EXPECT_FALSE(s.shown("rewards_content4"));
    EXPECT_EQ(s.text("pack_coins"),
              std::to_string(ItemManager::getBoosterPrice(GameItem::RocketTiles)));
    setStoredInt("booster_count5", 7);
    s.slot->refreshView();
    EXPECT_EQ(s.text("count_badge"), "7");
    // 125 = 2 * 60 + 5, shown as minutes and seconds with leading zeros.
    ItemManager::addUnlimitedTime(GameItem::UnlimitedRocketTiles, 125);
    s.slot->refreshView();
    EXPECT_EQ(s.text("timer"), "02:05");
}

TEST_F(PreLevelBoosterTest, TapsToggleBuyOrAskForCoins) {
    GameHarness h;
    LevelDataManager::setLevel(20);
    setStoredInt("booster_count4", 0);
    const int price = ItemManager::getBoosterPrice(GameItem::HintTiles);
    setStoredInt("goldCount", price - 1);
    int storeAsked = 0;
    // The counter's address is the observer's key. The lambda captures that local by reference, so
    // the observer is removed at the end, before the counter goes out of scope.
    engine::NotificationCenter::getInstance().addObserver(&storeAsked, "show_coins_store",
                                                          [&] { ++storeAsked; });
    Slot s = bindSlot(h, GameItem::HintTiles);

    h.tap(s.button());
    EXPECT_EQ(storeAsked, 1);
    EXPECT_FALSE(LayerPlayLevel::isSelect[1]);
    EXPECT_EQ(ItemCoins::getCoins(), price - 1);

    // Now the price is covered with 10 left over, so one tap both buys and selects: coins go from
    // price + 10 to 10, boosters from 0 to 1.
    setStoredInt("goldCount", price + 10);
    h.tap(s.button());
    EXPECT_TRUE(LayerPlayLevel::isSelect[1]);
    EXPECT_EQ(ItemCoins::getCoins(), 10);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::HintTiles), 1);
    EXPECT_TRUE(s.shown("tick"));

    // Deselecting keeps the bought booster; the coins stay spent.
    h.tap(s.button());
    EXPECT_FALSE(LayerPlayLevel::isSelect[1]);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::HintTiles), 1);
    EXPECT_EQ(ItemCoins::getCoins(), 10);
    EXPECT_TRUE(s.shown("count_badge"));
    EXPECT_EQ(storeAsked, 1);
    engine::NotificationCenter::getInstance().removeAllObservers(&storeAsked);
}

// A process killed in the middle of a purchase, at either of its notices, leaves the coins and the
// booster together: both spent and bought, or neither; a purchase after the relaunch works.
TEST_F(PreLevelBoosterTest, AKillDuringAPurchaseNeverTakesTheCoinsWithoutTheBooster) {
    for (const char* notice : {"gold_count_change", "booster_count_change"}) {
        SCOPED_TRACE(notice);
        GameHarness h;
        LevelDataManager::setLevel(20);
        setStoredInt("booster_count4", 0);
        const int price = ItemManager::getBoosterPrice(GameItem::HintTiles);
        setStoredInt("goldCount", price + 10);
        ASSERT_TRUE(h.playUntilKilled([&](const std::function<void()>&) {
            Slot s = bindSlot(h, GameItem::HintTiles);
            // Added after bindSlot, so the kill can come only from a notice of the tap, not from
            // one posted while binding.
            engine::NotificationCenter::getInstance().addObserver(&h, notice,
                                                                  [] { raise(SIGKILL); });
            h.tap(s.button());
        }));
        const int coins = ItemCoins::getCoins();
        const int boosters = ItemManager::getItemCount(GameItem::HintTiles);
        // The run started with price + 10 coins. Ending at 10 coins with 0 boosters would be a
        // lost payment, and price + 10 with 1 booster a free one; both mixed pairs fail here.
        EXPECT_TRUE((coins == price + 10 && boosters == 0) || (coins == 10 && boosters == 1))
            << coins << " coins, " << boosters << " boosters";
        LayerPlayLevel::isSelect = {};
        // A second purchase is made only where the killed run left no booster, so both branches
        // must end at 10 coins and one booster.
        if (boosters == 0) {
            Slot s = bindSlot(h, GameItem::HintTiles);
            h.tap(s.button());
        }
        EXPECT_EQ(ItemCoins::getCoins(), 10);
        EXPECT_EQ(ItemManager::getItemCount(GameItem::HintTiles), 1);
    }
}

TEST_F(PreLevelBoosterTest, LockedSlotDoesNothingOnATap) {
    GameHarness h;
    // BucketTiles opens at level 18, so 17 is its last locked level. The same slot becomes enabled
    // below once the level is 18 and the view is refreshed.
    LevelDataManager::setLevel(17);
    Slot s = bindSlot(h, GameItem::BucketTiles);
    const int coins = ItemCoins::getCoins();
    h.tap(s.button());
    EXPECT_FALSE(LayerPlayLevel::isSelect[3]);
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    LevelDataManager::setLevel(18);
    s.slot->refreshView();
    EXPECT_TRUE(s.button()->isEnabled());
}

TEST_F(PreLevelBoosterTest, UseItemSpendsOnlyAnOwnedBoosterWithoutUnlimitedUse) {
    struct Case {
        int count;
        int unlimitedSeconds;
        int after;
    };
    // Using one of 2 leaves 1, a count of 0 stays at 0 instead of going to -1, and 2 stay
    // untouched while 300 s of unlimited use are running.
    const Case cases[] = {{2, 0, 1}, {0, 0, 0}, {2, 300, 2}};
    for (const Case& c : cases) {
        GameHarness h;
        setStoredInt("booster_count6", c.count);
        if (c.unlimitedSeconds > 0) {
            ItemManager::addUnlimitedTime(GameItem::UnlimitedBucketTiles, c.unlimitedSeconds);
        }
        ItemPreLevelBooster::useItem(GameItem::BucketTiles);
        EXPECT_EQ(ItemManager::getItemCount(GameItem::BucketTiles), c.after) << c.count;
    }
}

TEST(ItemLevelStarProgressTest, MarksStandAtTheirScoresAndTheBarFillsAtTwentyPercentASecond) {
    GameHarness h;
    auto root = engine::loadLayout("lead/hud/star_progress.csb");
    h.runningScene()->addChild(root);
    auto bar = ItemLevelStarProgress::create();
    bar->bindNode(root.get(), h.runningScene());
    EXPECT_EQ(ItemLevelStarProgress::getInstance(), bar.get());
    engine::Node* panel = root->getChildByName("used_");
    EXPECT_EQ(panel->getChildByName("star_mark1")->getPositionX(), 66);
    EXPECT_EQ(panel->getChildByName("star_mark2")->getPositionX(), 132);
    EXPECT_EQ(panel->getChildByName("star_mark3")->getPositionX(), 198);

    // 150 is half of the 300 that belongs to the third mark, so the bar heads for 50 percent. At
    // 20 percent a second that takes 2.5 s: it stands at 20 after one second and has stopped at 50
    // by 2.6 s.
    ItemLevelStarProgress::addScore(150);
    auto* loading = panel->getChildByName<engine::LoadingBar>("bar");
    h.stepSeconds(1.0);
    EXPECT_NEAR(loading->getPercent(), 20.0f, 0.5f);
    h.stepSeconds(1.6);
    EXPECT_NEAR(loading->getPercent(), 50.0f, 0.5f);
    // The star is counted while the bar runs, before updateStars is called. 150 is past the first
    // mark at 100 and short of the second at 200.
    EXPECT_EQ(ItemLevelStarProgress::starsCount, 1);
    EXPECT_NE(panel->getChildByName("star_mark1")->getChildByName("NodeGameStarLight"), nullptr);
    EXPECT_EQ(panel->getChildByName("star_mark2")->getChildByName("NodeGameStarLight"), nullptr);

    ItemLevelStarProgress::updateStars();
    EXPECT_EQ(ItemLevelStarProgress::getStars(), 1);
    bar->reset();
    EXPECT_EQ(loading->getPercent(), 0.0f);
    EXPECT_EQ(panel->getChildByName("star_mark1")->getChildByName("NodeGameStarLight"), nullptr);
    EXPECT_FALSE(panel->getChildByName("head")->isVisible());
}

TEST(ItemLevelStarProgressTest, StarCountFromScoreKeepsItsValueBelowTheFirstMark) {
    struct Case {
        int before;
        int score;
        int stars;
    };
    // Below 100 the earlier count stays, as 2 does at score 50. From 100 up the score decides: 250
    // gives 2, 300 gives 3 even when 1 was counted before, and 1000 still gives 3.
    const Case cases[] = {{2, 50, 2}, {0, 100, 1}, {0, 250, 2}, {1, 300, 3}, {0, 1000, 3}};
    for (const Case& c : cases) {
        ItemLevelStarProgress::starsCount = c.before;
        ItemLevelStarProgress::score = c.score;
        ItemLevelStarProgress::updateStars();
        EXPECT_EQ(ItemLevelStarProgress::getStars(), c.stars) << c.score;
    }
    ItemLevelStarProgress::score = 0;
    ItemLevelStarProgress::starsCount = 0;
}
