/*
 * Checks the event screen of the magic pair: how it opens on a stored stage, how a play is paid
 * and leads to the card board, and how a won stage is finished and its chest paid. The stage, the
 * tickets and the finished flag are stored values, and the flag carries a win from the board to
 * the next screen, which raises the stage and clears it. The chest is owed from that moment, so
 * the tests follow it through its popup, a closed screen and a killed process and expect one
 * payment. Time is stepped to either side of each change.
 */
#include "events/minigames/magicpair/LayerMagicPair.h"

#include "engine/Director.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGameShop.h"
#include "events/minigames/MagicPairPlay.h"
#include "events/minigames/magicpair/LayerMagicPairAllDone.h"
#include "events/minigames/magicpair/LayerMagicPairGame.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerChestReward1.h"
#include "scenes/LayerChestThreeRewards.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

std::string screenName() {
    return getEncString(SceneHome::kMagicPairEntry);
}

std::string boardName() {
    return getEncString(LayerMagicPair::kBoardNameEntry);
}

// Gives null while no screen is in the scene. Each return from the board brings a new screen, so a
// pointer from before a play must be looked up again.
LayerMagicPair* screenIn(engine::Node* scene) {
    return scene->getChildByName<LayerMagicPair>(screenName());
}

// Finds popups by type, among the direct children of the scene only; the first match wins, and
// null means there is none.
template <class T> T* childOfType(engine::Node* scene) {
    for (const auto& child : scene->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

class MagicPairScreenTest : public ::testing::Test {
protected:
    // The member h is built before SetUp runs, so the harness is in place when the clock is read.
    // An end 5000 s ahead keeps the event running through the short waits of these tests.
    void SetUp() override { LayerMagicPair::endTime = nowSeconds() + 5000; }
    // endTime is static and would otherwise carry a running event into the next test.
    void TearDown() override { LayerMagicPair::endTime = -1; }

    // The 0.5 s outlasts the opening animation, so callers get a screen that is already in its
    // idle loop and takes taps.
    LayerMagicPair* open() {
        h.runningScene()->addChild(std::make_shared<LayerMagicPair>(), 0, screenName());
        h.stepSeconds(0.5);
        return screenIn(h.runningScene());
    }
    engine::Node* button(LayerMagicPair* screen, const char* name) {
        return screen->getPanel()->getChildByName(name);
    }
    GameHarness h;
};

TEST_F(MagicPairScreenTest, OpensOnTheStoredPathWithTicketsCostAndHint) {
    setStoredInt("magicpair_level", 5);
    setStoredInt("magicpair_run_ticket", 20);
    LayerMagicPair* screen = open();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < LayerMagicPair::kStages; ++i) {
        // Stage 5 is the one to play, so the four before it, i = 0 to 3, stand at frame 40 and the
        // rest at 0.
        EXPECT_EQ(screen->getStageTimeline(i)->getCurrentFrame(), i < 4 ? 40 : 0) << i;
    }
    for (int j = 0; j < LayerMagicPair::kChests; ++j) {
        // Chests belong to the even stages: with stages 1 to 4 won, those of stages 2 and 4 are
        // open.
        EXPECT_EQ(screen->getChestTimeline(j)->getCurrentFrame(), j < 2 ? 40 : 0) << j;
    }
    EXPECT_FLOAT_EQ(screen->getBar()->getPercent(), 55.0f);
    auto text = [&](const char* name) {
        return screen->getPanel()->getChildByName<engine::Text>(name)->getString();
    };
    EXPECT_EQ(text("tickets"), "20");
    EXPECT_EQ(text("cost"), getStringById(508) + " 36");
    // The half second stepped by open() takes nothing off the countdown yet.
    EXPECT_EQ(text("countdown"), formatHms(5000 - 0));
    EXPECT_TRUE(screen->getPanel()->getChildByName("hint")->isVisible());
    EXPECT_EQ(screen->getCurtain()->getCurrentAnimation(), "idle");
    EXPECT_TRUE(screen->getCurtain()->isCurrentLooping());
    EXPECT_TRUE(screen->getTimeline()->isPlaying());
    EXPECT_EQ(screen->getTimeline()->getStartFrame(), 20) << "the idle loop after the opening";

    // Short of tickets, play opens the shop and spends nothing.
    ASSERT_TRUE(h.tap(button(screen, "btn_play")));
    EXPECT_NE(h.runningScene()->getChildByName<LayerMagicPairShop>("LayerMagicPairShop"), nullptr);
    EXPECT_EQ(LayerMagicPair::getTickets(), 20);
    EXPECT_EQ(screenIn(h.runningScene()), screen);
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(MagicPairScreenTest, APlayIsPaidOnceAndLeadsToTheCardBoard) {
    // The play costs 30, and the 35 left would pay for another one. The second tap below is thus
    // stopped by the screen and not by a lack of tickets.
    setStoredInt("magicpair_run_ticket", 65);
    LayerMagicPair* screen = open();
    ASSERT_TRUE(h.tap(button(screen, "btn_play")));
    EXPECT_EQ(LayerMagicPair::getTickets(), 35);
    EXPECT_FALSE(screen->getPlayButton()->isEnabled());
    EXPECT_FALSE(screen->getCloseButton()->isEnabled());
    h.tap(button(screen, "btn_play"));
    EXPECT_EQ(LayerMagicPair::getTickets(), 35) << "a second tap spends nothing";
    // The stages of the way out, counted from the first tap: the curtain opens by 2.1 s, the
    // screen is still there at 3.2 s, and by 3.5 s the board has replaced it.
    h.stepSeconds(2.1);
    EXPECT_EQ(screen->getCurtain()->getCurrentAnimation(), "open");
    h.stepSeconds(1.1);
    EXPECT_NE(screenIn(h.runningScene()), nullptr);
    h.stepSeconds(0.3);
    EXPECT_EQ(screenIn(h.runningScene()), nullptr);
    EXPECT_NE(h.runningScene()->getChildByName<LayerMagicPairGame>(boardName()), nullptr);
    EXPECT_EQ(LayerMagicPair::getLevel(), 1) << "paying moves no stage";
    EXPECT_FALSE(LayerMagicPair::isLevelFinished());
}

// The finish after a won stage: the stage raised once (8 stays 8), the chest's rewards.
TEST(MagicPairFinishTest, AWonStageIsShownRaisedOnceAndItsChestPaid) {
    // coins is what the stage's chest adds, 0 for an odd stage, which has none. nextStage is the
    // level stored right after the finish.
    struct Case {
        int stage;
        int nextStage;
        int coins;
        float barAfter;
    };
    // One stage without a chest, one with a chest of two rewards, and the last one, which stays at
    // 8 and has three rewards.
    const Case cases[] = {{1, 2, 0, 13.0f}, {2, 3, 3000, 30.0f}, {8, 8, 10000, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // A new harness per case gives each stage its own scene, which is why the end time is set
        // here by hand and after the harness.
        GameHarness h;
        LayerMagicPair::endTime = nowSeconds() + 5000;
        setStoredInt("magicpair_level", c.stage);
        // Exactly the price of one play, so the tap on play is accepted with nothing to spare.
        setStoredInt("magicpair_run_ticket", LayerMagicPair::stageCost(c.stage));
        engine::Node* scene = h.runningScene();
        scene->addChild(std::make_shared<LayerMagicPair>(), 0, screenName());
        h.stepSeconds(0.5);
        LayerMagicPair* first = screenIn(scene);
        ASSERT_TRUE(h.tap(first->getPanel()->getChildByName("btn_play")));
        h.stepSeconds(3.4);
        auto* board = scene->getChildByName<LayerMagicPairGame>(boardName());
        ASSERT_NE(board, nullptr);
        const int coins = ItemCoins::getCoins();
        // The item in a two-reward chest can be one of two kinds, so the kinds are added up and
        // only the total is compared at the end.
        int items = 0;
        for (int kind = 0; kind <= 5; ++kind) {
            items += ItemManager::getItemCount(GameItem(kind));
        }
        h.stepSeconds(0.6);
        clearBoard(h, *board);
        EXPECT_TRUE(LayerMagicPair::isLevelFinished()) << "stored with the last pair";
        // The new screen comes between 3.2 and 3.3 s after clearBoard returns. It still finds the
        // flag set and keeps play disabled while it finishes the stage.
        h.stepSeconds(3.2);
        EXPECT_EQ(screenIn(scene), nullptr);
        h.stepSeconds(0.1);
        LayerMagicPair* screen = screenIn(scene);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(LayerMagicPair::isLevelFinished());
        EXPECT_FALSE(screen->getPlayButton()->isEnabled());

        // First the stage's own animation runs to frame 40 with the old level still stored; 0.2 s
        // later the level is raised and the flag cleared.
        h.stepSeconds(0.9);
        EXPECT_EQ(LayerMagicPair::getLevel(), c.stage);
        EXPECT_EQ(screen->getStageTimeline(c.stage - 1)->getEndFrame(), 40);
        h.stepSeconds(0.2);
        EXPECT_EQ(LayerMagicPair::getLevel(), c.nextStage);
        EXPECT_FALSE(LayerMagicPair::isLevelFinished());
        // Odd stages end here: no chest, no coins, and play is free again after half a second.
        if (c.stage % 2 == 1) {
            h.stepSeconds(0.5);
            EXPECT_TRUE(screen->getPlayButton()->isEnabled());
            EXPECT_NEAR(screen->getBar()->getPercent(), c.barAfter, 0.01f);
            EXPECT_EQ(childOfType<LayerChestTwoRewards>(scene), nullptr);
            EXPECT_EQ(ItemCoins::getCoins(), coins);
            continue;
        }
        h.stepSeconds(1.0);
        if (c.stage == 8) {
            auto* chest = childOfType<LayerChestThreeRewards>(scene);
            ASSERT_NE(chest, nullptr);
            EXPECT_EQ(chest->getRewardCount(), 3);
        } else {
            auto* chest = childOfType<LayerChestTwoRewards>(scene);
            ASSERT_NE(chest, nullptr);
            EXPECT_EQ(chest->getRewardKind(0), GameItem::Coins);
            EXPECT_EQ(chest->getRewardAmount(0), c.coins);
            // The second reward varies, so any kind up to 1 is accepted, with an amount of one.
            EXPECT_LE(static_cast<int>(chest->getRewardKind(1)), 1) << "a shuffle or a rocket";
            EXPECT_EQ(chest->getRewardAmount(1), 1);
        }
        EXPECT_FALSE(screen->getPlayButton()->isEnabled());
        // Long enough for the chest to finish. After stage 8 the closing popup is up and play is
        // enabled, while after stage 2 play needs another half second.
        h.stepSeconds(5.4);
        if (c.stage == 8) {
            auto* done = childOfType<LayerMagicPairAllDone>(scene);
            ASSERT_NE(done, nullptr);
            EXPECT_TRUE(screen->getPlayButton()->isEnabled());
            EXPECT_EQ(LayerMagicPair::getLevel(), 8) << "kept until the popup is answered";
            ASSERT_TRUE(h.tap(done->getRoot()->findPath({"panel", "btn_confirm"})));
            // The answer to the popup starts the path over: level 8 becomes 1, the first stage's
            // mark returns to frame 0 and the bar to 5.
            EXPECT_EQ(LayerMagicPair::getLevel(), 1);
            EXPECT_EQ(screen->getStageTimeline(0)->getCurrentFrame(), 0);
            EXPECT_FLOAT_EQ(screen->getBar()->getPercent(), 5.0f);
        } else {
            EXPECT_FALSE(screen->getPlayButton()->isEnabled());
            h.stepSeconds(0.5);
            EXPECT_TRUE(screen->getPlayButton()->isEnabled());
        }
        EXPECT_NEAR(screen->getBar()->getPercent(), c.stage == 8 ? 5.0f : c.barAfter, 0.01f);
        // A screen opened again shows the stage, not a second win.
        screen->removeFromParent();
        // The flag was cleared along with the raise, so a new screen must not finish the stage
        // again: stage 2 still reads 3 after 3 s, not 4.
        scene->addChild(std::make_shared<LayerMagicPair>(), 0, screenName());
        h.stepSeconds(3.0);
        EXPECT_FALSE(screenIn(scene)->isFinishing());
        EXPECT_EQ(LayerMagicPair::getLevel(), c.stage == 8 ? 1 : c.nextStage);
        int itemsAfter = 0;
        for (int kind = 0; kind <= 5; ++kind) {
            itemsAfter += ItemManager::getItemCount(GameItem(kind));
        }
        EXPECT_EQ(ItemCoins::getCoins(), coins + c.coins);
        // One of the three rewards of stage 8 is coins, so two items are added there; a two-reward
        // chest adds one.
        EXPECT_EQ(itemsAfter, items + (c.stage == 8 ? 2 : 1));
        EXPECT_TRUE(h.missingResources().empty());
        LayerMagicPair::endTime = -1;
    }
}

// The chest is held with the stored stage: a screen closed before it opens, or a killed process,
// pays it once.
TEST_F(MagicPairScreenTest, AChestHeldWithTheStageIsPaidOnceWhenTheScreenGoesFirst) {
    // Storing the flag next to the stage stands for a win on the board, so the screen begins its
    // finish as soon as it opens.
    setStoredInt("magicpair_level", 4);
    setStoredInt("magicpair_level_finish", 1);
    const int coins = ItemCoins::getCoins();
    const int hints = ItemManager::getItemCount(GameItem(5));
    LayerMagicPair* screen = open();
    // With the 0.5 s of open() this makes 1.2 s: the level is already 5, but the chest has not
    // opened and no coins have come.
    h.stepSeconds(0.7);
    EXPECT_EQ(LayerMagicPair::getLevel(), 5);
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    ASSERT_TRUE(h.tap(button(screen, "btn_close")));
    h.stepSeconds(0.5);
    EXPECT_EQ(screenIn(h.runningScene()), nullptr);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 5000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem(5)), hints + 2);
    // Well past the time the chest would have opened, no popup and no second payment may follow
    // the one made on closing.
    h.stepSeconds(8.0);
    EXPECT_EQ(childOfType<LayerChestTwoRewards>(h.runningScene()), nullptr);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 5000);
}

TEST(MagicPairKillTest, AChestHeldWhenTheProcessIsKilledIsPaidAtTheLaunch) {
    GameHarness::Options options;
    GameHarness h(options);
    LayerMagicPair::endTime = nowSeconds() + 5000;
    setStoredInt("magicpair_level", 6);
    setStoredInt("magicpair_level_finish", 1);
    const int coins = ItemCoins::getCoins();
    const int rockets = ItemManager::getItemCount(GameItem(1));
    // The play is cut at ready(), 1.2 s after the screen was added, when the stage has been raised
    // but the chest is still closed.
    ASSERT_TRUE(h.playUntilKilled([&](const std::function<void()>& ready) {
        h.runningScene()->addChild(std::make_shared<LayerMagicPair>(), 0, screenName());
        h.stepSeconds(1.2);
        ready();
    }));
    // Level 7 and a cleared flag mean the win cannot be finished again after a restart; the chest
    // survives separately as a pending credit.
    EXPECT_EQ(h.storedInt("magicpair_level"), 7);
    EXPECT_EQ(h.storedInt("magicpair_level_finish"), 0);
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    FlyCredit::payAllPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 7500);
    EXPECT_EQ(ItemManager::getItemCount(GameItem(1)), rockets + 1);
    // The first call used up the pending credit, so a repeat adds nothing to the 7500 coins.
    FlyCredit::payAllPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 7500);
    LayerMagicPair::endTime = -1;
}

TEST_F(MagicPairScreenTest, CloseResumesTheArrivalQueue) {
    LayerMagicPair* screen = open();
    int notices = 0;
    // The address of the local counter serves as the observer's key, and the callback writes to
    // that counter, so the observer is removed before the function ends.
    engine::NotificationCenter::getInstance().addObserver(&notices, "check_show_layer",
                                                          [&notices] { ++notices; });
    ASSERT_TRUE(h.tap(button(screen, "btn_close")));
    EXPECT_EQ(screen->getTimeline()->getStartFrame(), 340);
    h.stepSeconds(0.2);
    // The notice must wait for the closing animation: none at 0.2 s, exactly one at 0.4 s, when
    // the screen has left the scene.
    EXPECT_EQ(notices, 0);
    h.stepSeconds(0.2);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(screenIn(h.runningScene()), nullptr);
    engine::NotificationCenter::getInstance().removeAllObservers(&notices);
}

} // namespace
