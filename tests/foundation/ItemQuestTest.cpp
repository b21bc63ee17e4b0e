/*
 * Takes the tile quest through its life: start, counting of collected tiles, completion with a
 * reward, expiry and relaunch. A test writes a quest with store(), puts the level's tiles into the
 * static ItemQuest::tempCount and then binds, in that order, because binding sets off the flight
 * and the counting. Progress is read back from the store, rewards from the LayerQuestReward popup
 * in the scene. Counting adds one step more than was pending and keeps it as a debt, tempCount -1,
 * which the next level's tiles pay back first.
 */
#include "foundation/ItemQuest.h"

#include "support/GameHarness.h"

#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerQuestReward.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

// endFromNow is relative to the current second, and a negative value makes a quest that has
// already ended. next is a target chosen in advance, 0 when there is none.
struct StoredQuest {
    int target;
    int current;
    int endFromNow;
    int type = 0;
    int next = 0;
};

void store(const StoredQuest& q) {
    setStoredInt("quest_finish_count", q.target);
    setStoredInt("quest_current_count", q.current);
    setStoredInt("quest_end_time", nowSeconds() + q.endFromNow);
    setStoredInt("quest_type", q.type);
    setStoredInt("quest_next_finish_count", q.next);
    // Item 2 is GameItem::Hint, one piece; the popup and kill tests count on that.
    setStoredInt("quest_reward_item", 2);
    setStoredInt("quest_reward_item_count", 1);
}

class QuestTest : public ::testing::Test {
protected:
    // tempCount and willReward are statics and would carry over between tests. Level 25 is past
    // level 20, below which the widget stays hidden.
    void SetUp() override {
        ItemQuest::tempCount = 0;
        ItemQuest::willReward = false;
        LevelDataManager::setLevel(25);
    }
    void TearDown() override {
        ItemQuest::tempCount = 0;
        ItemQuest::willReward = false;
    }

    // Replaces the held pointers but does not take an earlier root out of the scene, so a test
    // that binds twice has to detach the old pair first.
    ItemQuest* bind() {
        root_ = engine::loadLayout("lead/hud/tile_quest.csb");
        h_.runningScene()->addChild(root_);
        quest_ = ItemQuest::create();
        quest_->bindNode(root_.get(), h_.runningScene());
        return quest_.get();
    }
    LayerQuestReward* popup() const {
        return dynamic_cast<LayerQuestReward*>(
            h_.runningScene()->getChildByName("LayerQuestReward"));
    }

    // Declared first and so destroyed last: the root and quest pointers below are released while
    // the harness still exists.
    GameHarness h_;
    std::shared_ptr<engine::Node> root_;
    std::shared_ptr<ItemQuest> quest_;
};

} // namespace

TEST_F(QuestTest, FirstBindStartsTheFirstQuestOfFiftyTilesOfKindOne) {
    const int now = nowSeconds();
    bind();
    EXPECT_EQ(h_.storedInt("quest_finish_count"), 50);
    EXPECT_EQ(h_.storedInt("quest_type", -1), 1);
    EXPECT_EQ(h_.storedInt("quest_current_count"), 0);
    const int end = h_.storedInt("quest_end_time");
    // The quest lasts a day plus 0 to 4 whole hours, so what remains after taking off 86400 is a
    // multiple of 3600, at most 14400.
    EXPECT_GE(end, now + 86400);
    EXPECT_LE(end, now + 86400 + 4 * 3600);
    EXPECT_EQ((end - now - 86400) % 3600, 0);
    const auto& row = ItemQuest::kRewardTable[static_cast<std::size_t>(now % 7)];
    EXPECT_EQ(h_.storedInt("quest_reward_item"), row.item);
    EXPECT_EQ(h_.storedInt("quest_reward_item_count"), row.amount);
    EXPECT_EQ(h_.storedInt("quest_next_finish_count"), 0);
    EXPECT_EQ(ItemQuest::getTileFrameName(), "smtp/allocator/sealed/twen_russian.png");
    EXPECT_EQ(ItemQuest::getTileFrameName2(), "smtp/allocator/sealed/twen_regard.png");
    EXPECT_EQ(dynamic_cast<engine::Text*>(root_->findPath("button/quest_tip/progress_group/Text"))
                  ->getString(),
              "0/50");
    EXPECT_NE(root_->findPath("button/quest_tip/reward_holder/item"), nullptr);
    EXPECT_TRUE(root_->isVisible());
}

TEST_F(QuestTest, WidgetIsHiddenBelowLevelTwentyButTheFirstQuestStillStarts) {
    LevelDataManager::setLevel(19);
    bind();
    EXPECT_FALSE(root_->isVisible());
    EXPECT_EQ(h_.storedInt("quest_finish_count"), 50);
    EXPECT_FALSE(ItemQuest::isUnlocked());
}

TEST_F(QuestTest, NextTargetRules) {
    struct Case {
        const char* what;
        int endFromNow;
        int finish;
        int next;
        std::set<int> allowed;
    };
    // The allowed values are sets because several targets can be right. A stored 120 is used as it
    // stands, while 60 on a quest no longer running gives 80 or 100. An end 172800 s away counts
    // as not running; a first quest ends at most 86400 + 14400 = 100800 s away.
    const Case cases[] = {
        {"precomputed", 3600, 300, 120, {120}},
        {"none yet, not running", -5, 0, 0, {50}},
        {"not running", -5, 60, 0, {80, 100}},
        {"running, small", 3600, 100, 0, {150}},
        {"running, large", 3600, 250, 0, {100, 150, 200, 300, 400, 500, 600}},
        {"ends 172800 away: not running", 172800, 60, 0, {80, 100}},
    };
    for (const Case& c : cases) {
        GameHarness h;
        store({c.finish, 0, c.endFromNow, 0, c.next});
        // With false the chosen target is stored and stays there; with true the stored one is
        // handed out and cleared to 0. Both calls therefore have to give the same number, even
        // where it is picked from several.
        const int n = ItemQuest::getNextTarget(false);
        EXPECT_TRUE(c.allowed.count(n)) << c.what << " " << n;
        EXPECT_EQ(h.storedInt("quest_next_finish_count"), n) << c.what;
        EXPECT_EQ(ItemQuest::getNextTarget(true), n) << c.what << ": the stored one is taken";
        EXPECT_EQ(h.storedInt("quest_next_finish_count"), 0) << c.what;
    }
}

TEST_F(QuestTest, RewardRowsByTarget) {
    struct Case {
        int target;
        int now;
        int row;
    };
    // Three bands fit these rows: up to 200 the row is now % 7, up to 300 it is 7 + now % 3, and
    // above that 10 + now % 4. So 201 at 14 gives 7 + 2 = 9, and 301 at 15 gives 10 + 3 = 13.
    const Case cases[] = {{50, 13, 6},   {200, 14, 0},  {201, 14, 9}, {300, 15, 7},
                          {301, 15, 13}, {600, 16, 10}, {400, 17, 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemQuest::rewardRowFor(c.target, c.now), c.row) << c.target << " " << c.now;
    }
}

TEST_F(QuestTest, ThreeTilesTowardTenOfFiftyCountFourAndKeepTheDebt) {
    store({50, 10, 3600});
    ItemQuest::tempCount = 3;
    bind();
    EXPECT_FALSE(ItemQuest::willReward);
    h_.stepSeconds(3.0);
    // 10 + 3 pending tiles + 1 extra step = 14, and that extra step is what leaves tempCount at
    // -1.
    EXPECT_EQ(h_.storedInt("quest_current_count"), 14);
    EXPECT_EQ(ItemQuest::tempCount, -1);
    EXPECT_TRUE(quest_->tipShown);
    h_.stepSeconds(3.0);
    EXPECT_FALSE(quest_->tipShown) << "the tip closes 2.9 s after the debt";
    EXPECT_EQ(popup(), nullptr);

    // The next level's three tiles first pay back the debt, and the extra step is kept again.
    ItemQuest::tempCount += 3;
    // Both are detached before the second bind. -1 + 3 leaves 2 pending, which with the new extra
    // step take the count from 14 to 17.
    root_->removeFromParent();
    quest_->removeFromParent();
    bind();
    h_.stepSeconds(4.0);
    EXPECT_EQ(h_.storedInt("quest_current_count"), 17);
    EXPECT_EQ(ItemQuest::tempCount, -1);
}

TEST_F(QuestTest, NoPendingTilesFlyNothingAndAwaitNoReward) {
    // At 49 of 50 a single stray step would complete the quest, so this shows that neither a
    // pending count of 0 nor a debt brings the extra step.
    for (int pending : {0, -2}) {
        GameHarness h;
        store({50, 49, 3600});
        ItemQuest::tempCount = pending;
        auto root = engine::loadLayout("lead/hud/tile_quest.csb");
        h.runningScene()->addChild(root);
        const std::size_t before = root->getChildrenCount();
        auto quest = ItemQuest::create();
        quest->bindNode(root.get(), h.runningScene());
        EXPECT_EQ(root->getChildrenCount(), before) << pending;
        EXPECT_FALSE(ItemQuest::willReward) << pending;
        h.stepSeconds(3.0);
        EXPECT_EQ(h.storedInt("quest_current_count"), 49) << pending;
    }
}

TEST_F(QuestTest, FifteenTilesFlyInAndTheLastArrivesFirst) {
    store({50, 0, 3600});
    ItemQuest::tempCount = 2;
    const std::size_t before = (engine::loadLayout("lead/hud/tile_quest.csb"))->getChildrenCount();
    bind();
    // 15 sprites and the runAfterDelay-free gain text stay under the root until they land.
    EXPECT_EQ(root_->getChildrenCount(), before + 15);
    auto landed = [this] {
        const auto played = h_.soundsPlayed();
        return std::count(played.begin(), played.end(), "wonderful/qx_act_alive.ogg");
    };
    // Landings are (1.645 - 1.043) / 14 = 0.043 s apart. The steps add up to 0.5, 1.05, 1.63 and
    // 1.73 s: before the first landing, after one, after fourteen (the fourteenth at 1.602 s) and
    // after all fifteen.
    h_.stepSeconds(0.5);
    EXPECT_EQ(h_.soundsPlayed().size(), 0u);
    // The last sprite waits least: it lands alone at 1.043 s and opens the tip.
    h_.stepSeconds(0.55);
    EXPECT_EQ(landed(), 1);
    EXPECT_TRUE(quest_->tipShown);
    // The first sprite lands last, at 1.645 s: one arrival sound each.
    h_.stepSeconds(0.58);
    EXPECT_EQ(landed(), 14);
    h_.stepSeconds(0.1);
    EXPECT_EQ(landed(), 15);
    EXPECT_EQ(dynamic_cast<engine::Text*>(root_->findPath("button/gain_text"))->getString(), "+2");
    h_.stepSeconds(2.0);
    EXPECT_TRUE(h_.missingResources().empty()) << h_.missingResources().front();
}

TEST_F(QuestTest, LargeTargetsCountInHundredthsThenSingleTiles) {
    // The counting step is a hundredth of the target, 400 / 100 = 4, until fewer than 4 are
    // missing, and then 1. Going from 390 to 400 uses up 10 of the 20 tiles.
    store({400, 390, 3600, 2, 150});
    ItemQuest::tempCount = 20;
    bind();
    EXPECT_TRUE(ItemQuest::willReward);
    // The last tile lands at 1.04 s and the counting starts 0.27 s later.
    h_.stepSeconds(1.5);
    // 394, 398, 399, 400: then the quest completes and its reward popup shows.
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->isVisible());
    ASSERT_EQ(popup()->getRewardCount(), 1);
    EXPECT_EQ(popup()->getKinds()[0], GameItem::Hint);
    EXPECT_EQ(h_.storedInt("quest_finish_count"), 150) << "the precomputed next target";
    h_.stepSeconds(2.0);
    // The 10 tiles left count into the next quest (150: one at a time), plus the kept step.
    EXPECT_EQ(h_.storedInt("quest_current_count"), 11);
    EXPECT_EQ(ItemQuest::tempCount, -1);
}

TEST_F(QuestTest, TilesWorthMoreThanTheNextQuestCompleteItAtOnceAndShowBothRewards) {
    // 5 of the 120 tiles finish the first quest. The 115 left also cover the next target of 50, so
    // the popup stays hidden until the second reward has joined the first.
    store({50, 45, 3600, 0, 50});
    ItemQuest::tempCount = 120;
    bind();
    h_.stepSeconds(1.35);
    ASSERT_NE(popup(), nullptr);
    EXPECT_FALSE(popup()->isVisible()) << "the first reward waits for the next completion";
    EXPECT_EQ(popup()->getRewardCount(), 1);
    h_.stepSeconds(3.0);
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_EQ(popup()->getRewardCount(), 2);
}

TEST_F(QuestTest, AnExpiredQuestRestartsAndPaysNothing) {
    store({80, 30, -10, 3});
    bind();
    EXPECT_EQ(h_.storedInt("quest_current_count"), 0);
    EXPECT_EQ(h_.storedInt("quest_finish_count"), 130) << "the target still grows";
    EXPECT_GT(h_.storedInt("quest_end_time"), nowSeconds() + 86000);
    EXPECT_EQ(popup(), nullptr);
}

// A quest that reaches its target pays, also where nothing is pending when it gets there.
TEST_F(QuestTest, AQuestAtItsTargetAlwaysPaysOnceAndStartsTheNext) {
    // In the first row 2 tiles take 47 to 49 and the extra step makes it 50. The other rows have
    // nothing to fly, so 0.1 s is enough. Unlike a plain expiry, a quest that ended at or above
    // its target still earns its reward.
    const struct {
        const char* what;
        StoredQuest quest;
        int pending;
        double seconds;
    } cases[] = {
        {"the kept extra tile brings it there", {50, 47, 3600}, 2, 3.0},
        {"at the target with nothing pending", {50, 50, 3600}, 0, 0.1},
        {"expired at the target", {80, 80, -10, 3}, 0, 0.1},
        {"expired above the target", {80, 95, -10, 3}, 0, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        store(c.quest);
        ItemQuest::tempCount = c.pending;
        auto root = engine::loadLayout("lead/hud/tile_quest.csb");
        h.runningScene()->addChild(root);
        auto quest = ItemQuest::create();
        quest->bindNode(root.get(), h.runningScene());
        h.stepSeconds(c.seconds);
        auto* reward =
            dynamic_cast<LayerQuestReward*>(h.runningScene()->getChildByName("LayerQuestReward"));
        ASSERT_NE(reward, nullptr);
        EXPECT_TRUE(reward->isVisible());
        EXPECT_EQ(reward->getRewardCount(), 1);
        EXPECT_TRUE(ItemQuest::willReward) << "the play button waits for the claim";
        EXPECT_NE(h.storedInt("quest_finish_count"), c.quest.target);
        EXPECT_EQ(h.storedInt("quest_current_count"), 0);
        h.stepSeconds(3.0);
        EXPECT_EQ(reward->getRewardCount(), 1) << "paid once";
    }
    ItemQuest::willReward = false;
}

// A process killed around a completion pays the quest exactly once after the relaunch: killed
// with the count at the target, the launch's widget completes it; killed with the reward held, the
// launch pays the held reward and the restarted quest pays nothing more.
TEST(QuestKillTest, AKillAroundTheCompletionPaysOnce) {
    // Each point is recognised by looking at the store after a frame. A target other than 50 means
    // the next quest has been written; from then on the reward is held as a credit, so no popup is
    // due after the relaunch.
    const struct {
        const char* point;
        bool (*reached)(const GameHarness&);
        bool popupAfter;
    } cases[] = {
        {"count at the target",
         [](const GameHarness& h) {
             return h.storedInt("quest_current_count") == 50 &&
                    h.storedInt("quest_finish_count") == 50;
         },
         true},
        {"reward held",
         [](const GameHarness& h) { return h.storedInt("quest_finish_count") != 50; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        GameHarness h;
        LevelDataManager::setLevel(25);
        store({50, 47, 3600});
        const int hints = ItemManager::getItemCount(GameItem::Hint);
        auto bindQuest = [&h] {
            auto root = engine::loadLayout("lead/hud/tile_quest.csb");
            h.runningScene()->addChild(root);
            ItemQuest::create()->bindNode(root.get(), h.runningScene());
        };
        ASSERT_TRUE(h.playUntilKilled([&](const std::function<void()>& ready) {
            ItemQuest::tempCount = 3;
            bindQuest();
            for (int frame = 0; frame < 600; ++frame) {
                h.stepFrames(1);
                if (c.reached(h)) {
                    ready();
                }
            }
        }));
        // The relaunch: the pending tiles were memory only, the held credits are paid.
        h.runningScene()->removeAllChildren();
        resetGameStatics();
        // Held credits are paid before the widget is bound. A quest still standing at 50 of 50 has
        // no such credit and completes through the widget instead, so each path adds one hint.
        ItemManager::creditPending();
        bindQuest();
        h.stepSeconds(0.5);
        auto* reward =
            dynamic_cast<LayerQuestReward*>(h.runningScene()->getChildByName("LayerQuestReward"));
        EXPECT_EQ(reward != nullptr && reward->isVisible(), c.popupAfter);
        if (reward && reward->isVisible()) {
            ASSERT_TRUE(h.tap(reward->getRoot()->findPath("panel/button")));
            h.stepSeconds(4.0);
        }
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints + 1);
        EXPECT_NE(h.storedInt("quest_finish_count"), 50);
    }
}

TEST_F(QuestTest, AQuestEndingNowShowsZeroAndRestartsOnTheNextTick) {
    // An end equal to the current second still counts as running: the 30 tiles are kept and the
    // clock stands at zero until a tick finds the end passed.
    store({80, 30, 0, 3});
    bind();
    EXPECT_EQ(h_.storedInt("quest_current_count"), 30);
    EXPECT_EQ(dynamic_cast<engine::Text*>(root_->findPath("button/match_coins/Text"))->getString(),
              "00:00:00");
    h_.stepSeconds(1.05);
    EXPECT_EQ(h_.storedInt("quest_current_count"), 0);
}

TEST_F(QuestTest, StoredValuesOutOfRangeTakeTheirDefaults) {
    struct Case {
        const char* key;
        int value;
    };
    setStoredInt("quest_type", 9);
    EXPECT_EQ(ItemQuest::getType(), -1);
    EXPECT_EQ(ItemQuest::getTileFrameName(), "");
    setStoredInt("quest_reward_item", -4);
    EXPECT_EQ(ItemQuest::getRewardItem(), GameItem::UnlimitedRocketTiles);
    setStoredInt("quest_reward_item", 400);
    EXPECT_EQ(ItemQuest::getRewardItem(), GameItem::UnlimitedRocketTiles);
    setStoredInt("quest_reward_item_count", 0);
    EXPECT_EQ(ItemQuest::getRewardAmount(), 10);
    setStoredInt("quest_finish_count", -7);
    bind();
    EXPECT_EQ(h_.storedInt("quest_finish_count"), 50) << "a broken target starts a quest";
}

TEST_F(QuestTest, TipOpensOnATapAndClosesOnTheNextOrAfterThreeSeconds) {
    store({50, 0, 3600});
    bind();
    auto* button = root_->getChildByName("button");
    h_.tap(button);
    EXPECT_TRUE(quest_->tipShown);
    h_.tap(button);
    EXPECT_FALSE(quest_->tipShown);
    // Opened by a call and then left alone, to see the tip close by itself; 3.1 s is just past its
    // time.
    quest_->showTip();
    h_.stepSeconds(3.1);
    EXPECT_FALSE(quest_->tipShown);
}
