/*
 * Plays the journey task popup from the outside: a real home scene opens the board on stored task
 * values, taps go to named widgets, and results are read back from LayerAsiaJourney, ItemManager
 * and the shown texts. JourneyHome does the common setup, and openTask taps the board's task
 * button to get the popup. The values must be saved before the board is requested, because the
 * board takes its task from them. Animations and delayed payments get their time from stepping the
 * harness, so a check placed before a step tests what happens at the tap itself.
 */
#include "events/dice/journey/LayerAsiaJourneyTask.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "events/dice/journey/AsiaJourneyTaskIcon.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyTaskExpired.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "JourneyTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using journey_test::named;
using journey_test::textOf;

namespace {

// A home scene with the journey board open on a stored task.
struct JourneyHome {
    // Declared first, so the harness is built before the scene and destroyed after it.
    GameHarness h;
    std::shared_ptr<SceneHome> home;
    // Not owned: the board is a child of home, and the pointer is good only while it stays there.
    engine::Node* board = nullptr;

    static GameHarness::Options options() {
        GameHarness::Options o;
        o.runEmptyScene = false;
        return o;
    }
    // A negative secondsLeft stores an end time already past, which gives an expired task. done is
    // the number of tasks claimed earlier, so 0 makes this the first.
    JourneyHome(int progress, int target, int done, int secondsLeft) : h(options()) {
        LayerDailyReward::hasShow = true;
        SceneHome::fromType = kEnterFromStart;
        home = SceneHome::createScene();
        engine::Director::getInstance().runWithScene(home);
        h.stepSeconds(1.0);
        std::vector<int> configs(kJourneyConfigCount, 0);
        configs[kJourneyDice] = 2;
        configs[kJourneyLastFace] = 7;
        configs[kJourneyGuideStep] = 6;
        configs[kJourneyTaskEnd] = nowSeconds() + secondsLeft;
        configs[kJourneyTaskType] = MoveSteps;
        configs[kJourneyTaskTarget] = target;
        configs[kJourneyTaskProgress] = progress;
        configs[kJourneyTasksDone] = done;
        configs[kJourneyTaskPopupGuideStep] = 1;
        saveConfigs(LayerAsiaJourney::kConfigKey, configs);
        SceneHome::requestLayer(kLayerAsiaJourney);
        board = home->getChildByName("LayerAsiaJourney");
        h.stepSeconds(1.0);
    }
    // Returns null when no popup opened, so callers assert on the result. The tap is checked with
    // EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    engine::Node* openTask() {
        EXPECT_TRUE(h.tap(named(board, "task_button")));
        h.stepSeconds(0.5);
        return home->getChildByName(LayerAsiaJourneyTask::kNodeName);
    }
};

} // namespace

TEST(LayerAsiaJourneyTaskTest, TheIconShowsProgressAndOpensThePopup) {
    // Progress is shown capped at the target: 25 of 20 reads 20/20. A target of 0 counts as
    // finished and shows the progress on both sides, so 2 of 0 reads 2/2.
    const struct {
        int progress;
        int target;
        std::string text;
        std::string claimLabel;
    } cases[] = {
        {25, 20, "20/20", "Claim"},
        {2, 0, "2/2", "Claim"},
        {5, 30, "5/30", "Go"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JourneyHome j(c.progress, c.target, 0, 1000);
        EXPECT_EQ(textOf(j.board, "task_progress"), c.text);
        engine::Node* popup = j.openTask();
        ASSERT_TRUE(popup);
        EXPECT_EQ(textOf(popup, "task_progress"), c.text);
        EXPECT_EQ(textOf(named(popup, "btn_claim"), "Text"), c.claimLabel);
        EXPECT_EQ(textOf(popup, "task_ordinal"), "1st");
        // An unfinished claim only closes the popup.
        ASSERT_TRUE(j.h.tap(named(popup, "btn_claim")));
        j.h.stepSeconds(0.5);
        const bool finished = c.claimLabel == "Claim";
        EXPECT_EQ(static_cast<bool>(j.home->getChildByName(LayerAsiaJourneyTask::kNodeName)),
                  finished);
    }
}

TEST(LayerAsiaJourneyTaskTest, AClaimIsPaidOnceWhenThePopupClosesAtOnce) {
    JourneyHome j(30, 30, 0, 1000);
    const int dice = LayerAsiaJourney::getDice();
    const int rockets = ItemManager::getItemCount(GameItem::Rocket);
    engine::Node* popup = j.openTask();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(j.h.tap(named(popup, "btn_claim")));
    // The claim is booked at the tap: the count rises and the progress is back at 0 before any
    // time is stepped.
    EXPECT_EQ(LayerAsiaJourney::getTasksDone(), 1);
    EXPECT_EQ(LayerAsiaJourney::getTaskProgress(), 0);
    ASSERT_TRUE(j.h.tap(named(popup, "btn_close")));
    j.h.stepSeconds(4.0);
    EXPECT_FALSE(j.home->getChildByName(LayerAsiaJourneyTask::kNodeName));
    // Closing in the middle of a claim must neither lose nor double the reward. The four seconds
    // before this give a late second payment time to show.
    EXPECT_EQ(LayerAsiaJourney::getDice(), dice + 3);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), rockets + 1);
    // Reopened, the popup shows the new task and its claim only closes.
    popup = j.openTask();
    ASSERT_TRUE(popup);
    EXPECT_EQ(textOf(popup, "task_ordinal"), "2nd");
    ASSERT_TRUE(j.h.tap(named(popup, "btn_claim")));
    j.h.stepSeconds(2.0);
    EXPECT_EQ(LayerAsiaJourney::getDice(), dice + 3);
    EXPECT_EQ(LayerAsiaJourney::getTasksDone(), 1);
    for (const auto& missing : j.h.missingResources()) {
        ADD_FAILURE() << missing;
    }
}

TEST(LayerAsiaJourneyTaskTest, AClaimSurvivesARelaunchAndTheFourthHasNoRocket) {
    // With 2 tasks done this is the third claim, which still pays a rocket; with 3 it is the
    // fourth, which pays dice only. The ordinal label is hidden in that case too.
    const struct {
        int done;
        int rockets;
    } cases[] = {{2, 1}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        JourneyHome j(30, 30, c.done, 1000);
        const int dice = LayerAsiaJourney::getDice();
        const int rockets = ItemManager::getItemCount(GameItem::Rocket);
        engine::Node* popup = j.openTask();
        ASSERT_TRUE(popup);
        EXPECT_EQ(named(popup, "task_ordinal")->isVisible(), c.done < 3);
        // ready is called only if the first tap landed, and no time is stepped before it. The
        // second tap must not claim again, so the count below rises by one only.
        ASSERT_TRUE(j.h.playUntilKilled([&](const std::function<void()>& ready) {
            if (j.h.tap(named(popup, "btn_claim"))) {
                // The claim button waits for the redraw.
                j.h.tap(named(popup, "btn_claim"));
                ready();
            }
        }));
        // Plays the part of a restart: the statics are reset, held items are credited and the
        // configs are loaded again, so the checks see what had been stored.
        resetGameStatics();
        ItemManager::creditPending();
        LayerAsiaJourney::loadConfigs();
        EXPECT_EQ(LayerAsiaJourney::getTasksDone(), c.done + 1);
        EXPECT_EQ(LayerAsiaJourney::getTaskProgress(), 0);
        EXPECT_EQ(LayerAsiaJourney::getDice(), dice + 3);
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), rockets + c.rockets);
    }
}

TEST(LayerAsiaJourneyTaskTest, AnExpiredTaskIsReplacedUnpaid) {
    // The task is finished, 30 of 30, but ended five seconds ago: expiry wins over completion and
    // nothing is paid.
    JourneyHome j(30, 30, 0, -5);
    const int dice = LayerAsiaJourney::getDice();
    auto* icon = dynamic_cast<AsiaJourneyTaskIcon*>(j.board->getChildByName("AsiaJourneyTaskIcon"));
    ASSERT_TRUE(icon);
    EXPECT_TRUE(named(j.board, "task_expired")->isVisible());
    engine::Node* popup = j.openTask();
    ASSERT_TRUE(popup);
    engine::Node* expired = j.home->getChildByName(LayerAsiaJourneyTaskExpired::kNodeName);
    ASSERT_TRUE(expired);
    EXPECT_EQ(LayerAsiaJourney::getTaskProgress(), 0);
    EXPECT_GT(LayerAsiaJourney::getTaskSecondsLeft(), 100000);
    EXPECT_EQ(LayerAsiaJourney::getTasksDone(), 0);
    EXPECT_FALSE(named(j.board, "task_expired")->isVisible());
    ASSERT_TRUE(j.h.tap(named(expired, "btn_ok")));
    j.h.stepSeconds(0.5);
    EXPECT_FALSE(j.home->getChildByName(LayerAsiaJourneyTaskExpired::kNodeName));
    EXPECT_EQ(LayerAsiaJourney::getDice(), dice);
    for (const auto& missing : j.h.missingResources()) {
        ADD_FAILURE() << missing;
    }
}

TEST(LayerAsiaJourneyTaskTest, ADoneTaskPopsTheBubblesAtMostOncePer61Seconds) {
    // One short of the target, so adding 1 finishes the task and pops the bubbles. The long time
    // left keeps it from expiring while the test plays 62 seconds.
    JourneyHome j(29, 30, 0, 100000);
    auto* icon = dynamic_cast<AsiaJourneyTaskIcon*>(j.board->getChildByName("AsiaJourneyTaskIcon"));
    ASSERT_TRUE(icon);
    LayerAsiaJourney::addTaskProgress(MoveSteps, 1);
    const int popped = icon->lastPopTime;
    EXPECT_EQ(popped, nowSeconds());
    j.h.stepSeconds(1.0);
    // A popped bubble has a negative scale here, so the check is for below zero.
    EXPECT_LT(icon->getBubble(0)->getScale(), 0.0f);
    j.h.stepSeconds(30.0);
    // This call comes 31 seconds after the pop and leaves the time alone; the next comes at 62
    // seconds, past the limit, and pops again.
    LayerAsiaJourney::addTaskProgress(MoveSteps, 1);
    EXPECT_EQ(icon->lastPopTime, popped);
    j.h.stepSeconds(31.0);
    LayerAsiaJourney::addTaskProgress(MoveSteps, 1);
    EXPECT_EQ(icon->lastPopTime, nowSeconds());
}
