/*
 * Checks the building screen of the journey board: rolls made there bring tokens that fill a bar
 * of 60, a full bar pays coins, and further rewards come when it fills within an hour of landing.
 * The tests store a journey state, open the board on a small fixture map, then reach the screen by
 * landing on building 0 or by tapping btn_build while standing on it. Seeding rand() just before a
 * tap makes the roll repeatable. Results are read from LayerAsiaJourney's static state, from item
 * and coin counts and from named nodes, once the harness has stepped through the animations.
 */
#include "events/dice/journey/LayerAsiaJourneyBuild.h"
#include "engine/Clock.h"
#include "engine/Timeline.h"
#include "events/dice/journey/LayerAsiaJourneyBuildHelp.h"
#include "events/dice/journey/LayerAsiaJourneyShopExtraCoins.h"
#include "events/dice/journey/LayerAsiaJourneyShopSuperDice.h"
#include "events/dice/journey/NodeAsiaJourneyBuildCountdown.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "scenes/LayerChestThreeRewards.h"

#include "JourneyTestSupport.h"

using namespace journey_test;

namespace {

// Cells 1..6: plain, coins, chest, building 0, plain, building 1; buildings 2..6 before the end.
std::string fixtureMap() {
    // The fixed parts take 7 and 6 characters, so the dots bring the map to exactly
    // kJourneyMapCells. Index 0 is the start S, which puts building 0 at index 4.
    return "S.ch0.1" + std::string(tools::kJourneyMapCells - 13, '.') + "23456E";
}
constexpr int kBuilding0Cell = 4;

// Moves the fixed clock to the start of the second at which nowSeconds() reads at.
void clockAt(int at) {
    // Dropping ms % 1000 lands on a whole second, so leftover milliseconds cannot blur a limit
    // such as 3599 against 3600 s.
    const std::int64_t ms = engine::Clock::wallMillis();
    engine::Clock::useFixed(ms - ms % 1000 + static_cast<std::int64_t>(at - nowSeconds()) * 1000);
}

// Null while the screen is not open, so the tests use it both to find the screen and to check that
// it has gone.
LayerAsiaJourneyBuild* buildScreen(const JourneyHome& j) {
    return dynamic_cast<LayerAsiaJourneyBuild*>(j.child(LayerAsiaJourneyBuild::kNodeName));
}

// The board rolls a 4 from the start onto building 0, whose screen opens by itself.
LayerAsiaJourneyBuild* landOnBuilding0(JourneyHome& j) {
    // Faces count from 0, so face 3 moves four cells, from cell 0 to cell 4. The caller's state
    // must start at position 0 with a die to spend.
    seedForFace(3);
    EXPECT_TRUE(j.h.tap(named(j.board, "btn_roll")));
    j.h.stepSeconds(4.5);
    EXPECT_EQ(LayerAsiaJourney::getPosition(), kBuilding0Cell);
    return buildScreen(j);
}

// A failed ASSERT leaves only this helper, not the calling test. The seeding comes right before
// the tap because a rand() call in between would use up the chosen draw.
void rollOnScreen(JourneyHome& j, LayerAsiaJourneyBuild* screen, int face) {
    seedForFace(face);
    ASSERT_TRUE(j.h.tap(named(screen, "btn_roll")));
}

} // namespace

// The reward hour is started by a real landing, not stored, so two dice are needed: one to land
// and one to fill the bar.
TEST(LayerAsiaJourneyBuildTest, AFinishedBuildingPaysItsCoinsAndWithinTheHourItsRewards) {
    const struct {
        const char* name;
        int secondsAfterLanding;
        bool closedEarly;
        bool rewards;
    } cases[] = {
        {"3599 s after the landing", 3599, false, true},
        {"3600 s after the landing", 3600, false, false},
        {"screen gone while the tokens fly", 3599, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JourneyHome j(
            2, 0,
            [](std::vector<int>& s) {
                // One token short of 60, so the lowest face finishes the building. The coin task's
                // target of 500000 stays far above the 20000 it gains, so the task does not
                // complete here.
                s[kJourneyBuildingProgress] = 59;
                s[kJourneyTaskType] = CollectCoins;
                s[kJourneyTaskTarget] = 500000;
            },
            fixtureMap());
        LayerAsiaJourneyBuild* screen = landOnBuilding0(j);
        ASSERT_TRUE(screen);
        // The landing stores the end of the reward hour, so taking 3600 off gives the landing
        // second. The end itself is already too late: at 3600 s no rewards come.
        const int landed = LayerAsiaJourney::configs[kJourneyRewardTimer] - 3600;
        // Taken after the landing and before the roll, so the differences checked below hold just
        // what finishing the building paid.
        const int coins = ItemCoins::getCoins();
        const int rockets = ItemManager::getItemCount(GameItem::Rocket);
        const int lightnings = ItemManager::getItemCount(GameItem::Lightning);
        clockAt(landed + c.secondsAfterLanding);
        rollOnScreen(j, screen, 0); // a 1 fills the bar
        j.h.stepSeconds(1.0);
        // Stored at the roll: the progress, the coins and the coin task counted twice.
        EXPECT_EQ(LayerAsiaJourney::getBuildingProgress(0), 60);
        EXPECT_EQ(LayerAsiaJourney::configs[kJourneyTaskProgress], 20000);
        if (c.closedEarly) {
            // Removing the screen while tokens fly must free the board and the home scene's
            // touches at once, and must lose no payout: this row expects the same totals as the
            // first.
            screen->removeFromParent();
            EXPECT_FALSE(LayerAsiaJourney::isRunning);
            EXPECT_TRUE(j.home->isTouchable());
        }
        j.h.stepSeconds(12.0);
        EXPECT_FALSE(buildScreen(j));
        // The 10000 coins arrive once although the task counted 20000, and nothing may stay behind
        // under the pending key.
        EXPECT_EQ(ItemCoins::getCoins(), coins + 10000);
        EXPECT_EQ(j.h.storedInt(ItemCoins::kPendingKey), 0);
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), rockets + (c.rewards ? 1 : 0));
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), lightnings + (c.rewards ? 1 : 0));
        // Two dice less one for the landing and one for the building roll leave 0; the rewards
        // bring 3.
        EXPECT_EQ(LayerAsiaJourney::getDice(), c.rewards ? 3 : 0);
        EXPECT_FALSE(LayerAsiaJourney::isRunning);
        EXPECT_TRUE(j.home->isTouchable());
        // The board is back to its roll panel on the finished building.
        if (!c.closedEarly) {
            EXPECT_EQ(j.board->getBuildPanelTimeline()->getCurrentFrame(), 1);
        }
        j.expectNoMissingResources();
    }
}

// Faces 0 and 5 bring 1 and 6 tokens (58 to 59, 0 to 6). Face 7 takes 45 to 60, so it is worth at
// least 15 tokens, not 8. Three dice leave two after the roll, so no shop for lack of dice comes
// into play.
TEST(LayerAsiaJourneyBuildTest, TokensFillTheBarUpToSixty) {
    const struct {
        int progress;
        int face;
        int after;
        bool finished;
    } cases[] = {{45, 7, 60, true}, {58, 0, 59, false}, {0, 5, 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        JourneyHome j(
            3, kBuilding0Cell,
            [&](std::vector<int>& s) { s[kJourneyBuildingProgress] = c.progress; }, fixtureMap());
        ASSERT_TRUE(j.h.tap(named(j.board, "btn_build")));
        LayerAsiaJourneyBuild* screen = buildScreen(j);
        ASSERT_TRUE(screen);
        j.h.stepSeconds(0.5);
        EXPECT_EQ(textOf(screen, "build_bar_text"), std::to_string(c.progress) + "/60");
        rollOnScreen(j, screen, c.face);
        j.h.stepSeconds(3.0);
        EXPECT_EQ(LayerAsiaJourney::getBuildingProgress(0), c.after);
        // A full bar does not close the screen at once: it is still there after 3 s and gone 10 s
        // later. An unfinished building keeps its screen.
        EXPECT_TRUE(buildScreen(j));
        if (!c.finished) {
            EXPECT_EQ(textOf(screen, "build_bar_text"), std::to_string(c.after) + "/60");
            EXPECT_FALSE(LayerAsiaJourney::isRunning);
        }
        j.h.stepSeconds(10.0);
        EXPECT_EQ(static_cast<bool>(buildScreen(j)), !c.finished);
    }
}

// The minute decides the shop: 10:04 gives extra coins, 10:05 super dice. JourneyHome is not used
// because its constructor leaves no place to set the date before the scene and the state are made.
TEST(LayerAsiaJourneyBuildTest, OutOfDiceTheShopFollowsTheBoardsVisibleWidget) {
    const struct {
        const char* name;
        int dice;
        int minute;
        const char* shop;
    } cases[] = {
        {"no dice at 10:04", 0, 4, LayerAsiaJourneyShopExtraCoins::kNodeName},
        {"no dice at 10:05", 0, 5, LayerAsiaJourneyShopSuperDice::kNodeName},
        {"the last die spent", 1, 5, LayerAsiaJourneyShopSuperDice::kNodeName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness probe{noScene()};
        probe.setDateTime(2027, 3, 10, 10, c.minute, 0);
        LayerDailyReward::hasShow = true;
        SceneHome::fromType = kEnterFromStart;
        auto home = SceneHome::createScene();
        engine::Director::getInstance().runWithScene(home);
        // The map and the state must be in place before requestLayer opens the board on them.
        useBoard(probe, fixtureMap());
        storeJourney(journeyState(c.dice, kBuilding0Cell));
        SceneHome::requestLayer(kLayerAsiaJourney);
        engine::Node* board = home->getChildByName("LayerAsiaJourney");
        ASSERT_TRUE(board);
        probe.stepSeconds(0.5);
        ASSERT_TRUE(probe.tap(named(board, "btn_build")));
        auto* screen = home->getChildByName(LayerAsiaJourneyBuild::kNodeName);
        ASSERT_TRUE(screen);
        probe.stepSeconds(0.5);
        // Without dice the tap itself opens the shop, so that case steps no further. With one die
        // the roll is played first.
        seedForFace(0);
        ASSERT_TRUE(probe.tap(named(screen, "btn_roll")));
        if (c.dice > 0) {
            // The shop waits for the last token.
            EXPECT_FALSE(home->getChildByName(c.shop));
            probe.stepSeconds(2.0);
        }
        EXPECT_TRUE(home->getChildByName(c.shop));
        EXPECT_FALSE(LayerAsiaJourney::isRunning);
    }
}

// Two things vary separately: time left above 0 makes the timer visible, and guide step 6 instead
// of 5 makes its timeline loop, even while it is hidden.
TEST(LayerAsiaJourneyBuildTest, TheCountdownShowsTheRewardHourOnly) {
    const struct {
        int left;
        int guideStep;
        bool visible;
        bool loops;
    } cases[] = {{0, 6, false, true}, {1800, 5, true, false}, {3599, 6, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        JourneyHome j(
            1, kBuilding0Cell,
            [&](std::vector<int>& s) {
                // The end is stored as an absolute second, and 0 stands for no reward hour.
                s[kJourneyRewardTimer] = c.left > 0 ? nowSeconds() + c.left : 0;
                s[kJourneyGuideStep] = c.guideStep;
            },
            fixtureMap());
        ASSERT_TRUE(j.h.tap(named(j.board, "btn_build")));
        LayerAsiaJourneyBuild* screen = buildScreen(j);
        ASSERT_TRUE(screen);
        j.h.stepSeconds(0.1);
        // The countdown object is looked up directly under the screen, the layout node of the same
        // name under getRoot(); visibility and text are checked on the layout node.
        auto* countdown =
            dynamic_cast<NodeAsiaJourneyBuildCountdown*>(screen->getChildByName("reward_timer"));
        ASSERT_TRUE(countdown);
        engine::Node* node = named(screen->getRoot(), "reward_timer");
        EXPECT_EQ(node->isVisible(), c.visible);
        EXPECT_EQ(countdown->getTimeline()->isLooping(), c.loops);
        EXPECT_EQ(named(countdown->getTip(), "slot_0")->getChildren().size(), 1u);
        if (c.visible) {
            // Time has passed since the state was stored, so the expected text comes from the
            // seconds left now, not from c.left.
            EXPECT_EQ(textOf(node, "countdown_text"),
                      formatHms(LayerAsiaJourney::getBuildingRewardSecondsLeft(0)));
            ASSERT_TRUE(j.h.tap(named(node, "timer_button")));
            j.h.stepSeconds(0.3);
            EXPECT_FLOAT_EQ(countdown->getTip()->getScale(), 1.0f);
        }
        // Help must open whether or not the timer is shown, also after the tip has been opened.
        ASSERT_TRUE(j.h.tap(named(screen, "btn_help")));
        EXPECT_TRUE(j.child(LayerAsiaJourneyBuildHelp::kNodeName));
        j.expectNoMissingResources();
    }
}
