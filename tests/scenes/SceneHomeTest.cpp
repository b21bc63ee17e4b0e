/*
 * Enters the home scene from chosen stored states and checks which screens it opens, in what
 * order, and what follows when they close. A test usually calls quietHome, makes one or more
 * features due, calls runHome with the way of entering, and steps 0.55 s, by which time the
 * arrival queue has run. One table of steps feeds three tests of that queue; the rest cover the
 * play button, views, icons, star fly, sales, tournament and a whole merge season. Scenes and
 * events keep state both in statics and in the store, so state must be laid down after quietHome
 * and before runHome, unless a test wants it to act later.
 */
#include "scenes/SceneHome.h"

#include "board/BoardRules.h"
#include "board/LayerLevelWin.h"
#include "board/LayerPlayLevel.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashLevel.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "events/progression/farmpass/LayerClaimFarmPass.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/tournament/LayerTournament.h"
#include "events/progression/tournament/LayerTournamentIntro.h"
#include "events/progression/tournament/NodeTournamentIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemLevelChestIcon.h"
#include "foundation/ItemLevelCoin100Per.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemLives.h"
#include "foundation/ItemManager.h"
#include "foundation/ItemQuest.h"
#include "foundation/ItemSettingButton.h"
#include "foundation/ItemStarChestIcon.h"
#include "foundation/ItemVillaButton.h"
#include "foundation/ItemVillaProgressBar.h"
#include "foundation/ItemVillaStars.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "merge/ItemBlueChest.h"
#include "merge/ItemButtonStorage.h"
#include "merge/ItemMergeIcon.h"
#include "merge/ItemMergeOrderCell.h"
#include "merge/ItemMergeStorageSlot.h"
#include "merge/ItemOrderIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeBuild.h"
#include "merge/LayerMergeOrder.h"
#include "merge/LayerMergeSet.h"
#include "merge/LayerMergeStorage.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"
#include "merge/SceneMerge.h"
#include "scenes/HomeArrivalSupport.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/LayerFreeCoins.h"
#include "scenes/LayerGuide.h"
#include "scenes/LayerInbox.h"
#include "scenes/LayerRate.h"
#include "scenes/LayerWatchVideoCoins.h"
#include "scenes/NodeEventIcon.h"
#include "support/GameHarness.h"
#include "villa/LayerBuild.h"
#include "villa/LayerVilla.h"
#include "villa/LayerVillaGuide.h"
#include "villa/NodeBuildButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace home_arrival;

// The home holds a LayerGuide from its creation, so a guide that exists proves nothing; it must be
// visible too. An expired weak pointer gives false.
bool guideShown() {
    auto guide = LayerGuide::instance.lock();
    return guide && guide->isVisible();
}

// --- creation --------------------------------------------------------------------------------

TEST(SceneHomeInitTest, BindsEachWidgetAndIconOnceAndHoldsTheGuardUntilTheQueue) {
    GameHarness h(noScene());
    quietHome(h, 10);
    auto home = runHome(kEnterFromLevelLeft);
    // instance is a weak pointer, so this also shows that the static does not own the scene.
    EXPECT_EQ(SceneHome::instance.lock(), home);
    EXPECT_EQ(countOfType<ItemCoins>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemLives>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemVillaStars>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemVillaButton>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemVillaProgressBar>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemSettingButton>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemStarChestIcon>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemLevelChestIcon>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemLevelCoin100Per>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemQuest>(home.get()), 1);
    EXPECT_EQ(countOfType<NodeFreeCoinsIcon>(home.get()), 1);
    EXPECT_EQ(countOfType<ItemMergeIcon>(home.get()), 1);
    // Fifteen left-column event icons, the monthly quest, farm pass, piggy bank and sales.
    EXPECT_EQ(countOfType<NodeEventIcon>(home.get()), 19);
    EXPECT_EQ(countOfType<LayerGuide>(home.get()), 1);
    // No time has been stepped since runHome, so the guard is still in place and the home takes no
    // touches.
    ASSERT_NE(home->getGuard(), nullptr);
    EXPECT_EQ(home->getGuard()->getParent(), home.get());
    EXPECT_FALSE(home->isTouchable());
    EXPECT_EQ(home->getLevelAtArrival(), 10);
    // The test's own reference has to go first. While it is held, the replaced scene would stay
    // alive and the weak pointer below would not be empty.
    home.reset();
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    h.stepFrames(1);
    EXPECT_EQ(SceneHome::instance.lock(), nullptr);
}

// --- the arrival queue, step by step --------------------------------------------------------

struct StepCase {
    // Shown in failure traces, but also used as a key: the closing test looks for "guide" in it,
    // and the at-start test compares the whole text. A renamed step must be renamed there as well.
    const char* step;
    // The level given to quietHome. Several steps depend on it, so it is part of what makes a step
    // due.
    int level;
    // Runs after quietHome, whose quiet state it partly undoes, and before runHome, so that the
    // arriving scene finds the feature due.
    std::function<void()> setUp;
    // Whether the step's screen is up. It is asked both after the opening and after the closing,
    // so it must turn false again once the screen has gone.
    std::function<bool(SceneHome&)> opened;
    std::function<bool()> marked; // the feature's markShown / countShown, where it has one
};

// The rows hold functions rather than ready values because the table is built before a test makes
// its harness. nowSeconds() is thus read when setUp or marked runs, under that row's harness. The
// jackpot leaves the home scene and so has a test of its own instead of a row.
std::vector<StepCase> stepCases() {
    // Stands in for rows without a stored mark, so that the shared check passes for them.
    auto nothingMarked = [] { return true; };
    return {
        {"2 monkey run restart", 10, [] { LayerMonkeyRun::isRestart = true; },
         [](SceneHome& s) { return named(s, "LayerMonkeyRun"); },
         [] { return !LayerMonkeyRun::isRestart; }},
        {"3 magical sale", 10,
         [] {
             // Four values, the last one 0. Showing the popup turns that one to 1, which the row's
             // mark check reads at index 3.
             saveConfigs("magical_sale_config", {0, 3, 0, 0});
         },
         [](SceneHome& s) { return named(s, "LayerMagicalSale"); },
         [] { return loadConfigs("magical_sale_config", 4)[3] == 1; }},
        {"4 flower sale", 10,
         [] { storeEndTime("flower_sale_endtime", nowSeconds() + 23 * 3600 + 100); },
         [](SceneHome& s) { return named(s, "LayerFlowerSale"); },
         [] { return loadConfigs("flower_sale_config", 13)[12] == 1; }},
        {"5 tile quest guide", 21, [] { setStoredInt("level_quest", 0); },
         [](SceneHome&) { return guideShown(); },
         [] { return getStoredInt("level_quest", 0) == 1; }},
        {"6 journey", 10,
         [] {
             // The board's first guide has been seen.
             saveConfigs("asiajourney_config", {0, 2, 0, 3});
         },
         [](SceneHome& s) { return named(s, "LayerAsiaJourney"); },
         [] { return loadConfigs("asiajourney_config", 32)[31] == nowSeconds(); }},
        {"7 wonder deals", 32, [] { storeEndTime("wonder_deals_endtime", nowSeconds() + 1000); },
         [](SceneHome& s) { return named(s, "LayerWonderDeals"); },
         [] { return loadConfigs("wonderdeals_config", 3)[1] > 0; }},
        {"8 daily reward", 10, [] { LayerDailyReward::hasShow = false; },
         [](SceneHome& s) { return countOfType<LayerDailyReward>(&s) == 1; }, nothingMarked},
        {"9 rotating sale", 19, [] { setStoredInt("sales_canshow", 0); },
         [](SceneHome& s) { return named(s, "LayerSaleOffer17"); },
         [] { return getStoredInt("sales_canshow", 0) == 1; }},
        {"10 treasure wheel", 10,
         [] { storeEndTime("treasure_wheel_endtime", nowSeconds() + 1000); },
         [](SceneHome& s) { return named(s, "LayerTreasureWheel"); },
         [] { return getStoredInt("treasure_wheel_canshow", 0) == 1; }},
        {"11 villa guide", 10,
         [] {
             setStoredBool("firstClearHouse", false);
             // Stars to spend together with firstClearHouse still false make the guide due. The
             // test of levels seven and twenty sees the flag turned to true afterwards.
             setStoredInt("top_star_num", 3);
         },
         [](SceneHome& s) { return countOfType<LayerVillaGuide>(&s) == 1; }, nothingMarked},
        {"12 farm pass claim", 201, [] {},
         [](SceneHome& s) { return named(s, "LayerClaimFarmPass"); }, nothingMarked},
        {"13 piggy bank", 25,
         [] {
             storeEndTime("piggy_endtime", nowSeconds() + 1000);
             // 0 means not shown yet in this run; the popup turns it to 1, so it does not come up
             // again by itself.
             setStoredInt("piggy_show", 0);
         },
         [](SceneHome& s) { return named(s, "LayerPiggyBank"); },
         [] { return getStoredInt("piggy_show", 0) == 1; }},
        {"14 rate", 7, [] { LayerRate::hasShow = false; },
         [](SceneHome& s) { return countOfType<LayerRate>(&s) == 1; }, nothingMarked},
        {"15 tournament", 40, [] { setStoredInt("tournament_showed", 0); },
         [](SceneHome& s) { return countOfType<LayerTournamentIntro>(&s) == 1; },
         [] { return getStoredInt("tournament_showed", 0) == 1; }},
        {"16 merge", 23,
         [] {
             storeEndTime("merge_endtime", nowSeconds() + 1000);
             setStoredInt("merge_chest_count0", 5);
         },
         [](SceneHome& s) { return named(s, "SceneMerge"); }, nothingMarked},
        {"17 shell floors", 10, [] { storeEndTime("shell_endTime", nowSeconds() + 1000); },
         [](SceneHome& s) { return countOfType<LayerShellEvent>(&s) == 1; },
         [] { return getStoredInt("last_shell_showtime", 0) == nowSeconds(); }},
        {"18 monopoly", 10,
         [] {
             storeEndTime("monopoly_endTime", nowSeconds() + 1000);
             // Tickets alone are enough to make the board due: the monopoly test below starts from
             // no dice and sees these 12 turned into 3.
             setStoredInt("monopoly_ticket", 12);
         },
         [](SceneHome& s) {
             // Both checks are needed: the type gives exactly one board, and the name, spelled
             // here with a small l, is the one that lookups by name must use.
             return countOfType<LayerMonopoly>(&s) == 1 && named(s, "layerMonopoly");
         },
         [] { return getStoredInt("monopoly_showtime", 0) == nowSeconds(); }},
        {"20 magic pair", 10, [] { storeEndTime("magicpair_run_endtime", nowSeconds() + 1000); },
         [](SceneHome& s) { return named(s, "LayerMagicPair"); },
         [] { return getStoredInt("magicpair_run_showtime", 0) == nowSeconds(); }},
        {"21 monkey run", 10, [] { storeEndTime("monkey_run_endtime", nowSeconds() + 1000); },
         [](SceneHome& s) { return named(s, "LayerMonkeyRun"); }, nothingMarked},
        {"22 dream dash", 10,
         [] {
             storeEndTime("dream_endTime", nowSeconds() + 1000);
             setStoredInt("dream_ticket", 12);
         },
         [](SceneHome& s) { return named(s, "LayerDreamDashLevel"); }, nothingMarked},
        {"23 video coins offer", 60, [] { setStoredInt("watchx2", 12); },
         [](SceneHome& s) { return named(s, "LayerWatchVideoCoins"); }, nothingMarked},
        {"24 build button guide", 10,
         [] {
             // complete_pet_4 makes the home show the build area in place of the villa, and only
             // then is there a build button to point at.
             setStoredBool("complete_pet_4", true);
             setStoredInt("top_star_num", 6);
         },
         [](SceneHome&) { return guideShown(); },
         [] { return loadConfigs("build_config", 37)[36] == 1; }},
    };
}

TEST(SceneHomeArrivalTest, EachStepOpensItsScreenAfterALevelAndCountsOneStep) {
    for (const StepCase& c : stepCases()) {
        SCOPED_TRACE(c.step);
        // Each row gets its own harness and quiet state. With two features due at once, the
        // earlier one would open and the later row would fail for no reason of its own.
        GameHarness h(noScene());
        quietHome(h, c.level);
        c.setUp();
        auto home = runHome(kEnterFromLevelWon);
        ASSERT_NE(home, nullptr);
        // Long enough for the queue to open its first screen. Nothing is closed here, so the queue
        // stays active at one step and the level start has not come yet.
        h.stepSeconds(0.55);
        EXPECT_TRUE(c.opened(*home));
        EXPECT_TRUE(c.marked());
        EXPECT_TRUE(home->isArrivalQueueActive());
        EXPECT_EQ(SceneHome::showLayerTimes, 1);
        EXPECT_TRUE(home->isTouchable());
        EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 0);
    }
}

TEST(SceneHomeArrivalTest, EachScreenClosesThroughItsButtonAndTheQueueGoesOn) {
    for (const StepCase& c : stepCases()) {
        // The guides point at an icon; they close by the player's tap on it.
        if (std::string(c.step).find("guide") != std::string::npos &&
            std::string(c.step) != "11 villa guide") {
            // Skips rows 5 and 24. Row 11 has "guide" in its text too, but it is a popup with a
            // button and is closed like the others.
            continue;
        }
        SCOPED_TRACE(c.step);
        GameHarness h(noScene());
        quietHome(h, c.level);
        c.setUp();
        auto home = runHome(kEnterFromLevelWon);
        h.stepSeconds(0.55);
        ASSERT_TRUE(c.opened(*home));
        ASSERT_TRUE(closeTopScreen(h, *home));
        // The end-of-pass popup hands over to the pass popup, whose closing goes on.
        if (named(*home, "LayerFarmPass")) {
            ASSERT_TRUE(closeTopScreen(h, *home));
        }
        // The wheel's first close offers a spin over it: the offer's close, then the wheel's.
        if (named(*home, "LayerTreasureWheel")) {
            ASSERT_TRUE(closeTopScreen(h, *home));
            EXPECT_TRUE(home->isArrivalQueueActive()) << "the offer resumes nothing";
            ASSERT_TRUE(closeTopScreen(h, *home));
        }
        EXPECT_FALSE(c.opened(*home));
        // Nothing else is due: the queue ends with the next level's start.
        EXPECT_FALSE(home->isArrivalQueueActive());
        // Popups that a step's screen hands over to or lays on top of itself do not count as
        // further steps, so the farm pass and wheel rows also end at one.
        EXPECT_EQ(SceneHome::showLayerTimes, 1);
        EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
    }
}

TEST(SceneHomeArrivalTest, AtStartOnlyTheStepsWithoutTheAfterALevelRuleAct) {
    // Entered at start, the steps for screens the player meets after a level stay quiet.
    const std::vector<std::string> afterLevelOnly{
        "3 magical sale",    "4 flower sale",      "6 journey",       "7 wonder deals",
        "10 treasure wheel", "12 farm pass claim", "13 piggy bank",   "14 rate",
        "15 tournament",     "16 merge",           "17 shell floors", "18 monopoly",
        "20 magic pair",     "21 monkey run",      "22 dream dash",   "23 video coins offer"};
    for (const StepCase& c : stepCases()) {
        SCOPED_TRACE(c.step);
        // Matched by the full text of the step. The rows left out of the list, 2, 5, 8, 9, 11 and
        // 24, are expected to open at start as well.
        const bool quiet =
            std::find(afterLevelOnly.begin(), afterLevelOnly.end(), c.step) != afterLevelOnly.end();
        GameHarness h(noScene());
        quietHome(h, c.level);
        c.setUp();
        auto home = runHome(kEnterFromStart);
        h.stepSeconds(0.55);
        EXPECT_EQ(c.opened(*home), !quiet);
        // Nothing else opens the level start at start.
        EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 0);
    }
}

TEST(SceneHomeArrivalTest, JackpotStepFadesToTheJackpotSceneWhoseCloseComesBackHome) {
    GameHarness h(noScene());
    quietHome(h, 10);
    storeEndTime("jackpot_endTime", nowSeconds() + 1000);
    setStoredInt("dropFreeCount", 2);
    // The returned home is not kept. A reference held here would keep the old scene alive after
    // the fade to the jackpot.
    runHome(kEnterFromLevelWon);
    h.stepSeconds(0.55);
    // The show time is stored as soon as the step acts, while the jackpot scene is running only
    // after the further 0.7 s below.
    EXPECT_EQ(getStoredInt("last_jack_showtime", 0), nowSeconds());
    h.stepSeconds(0.7);
    auto* jackpot = SceneJackpot::inScene(h.runningScene());
    ASSERT_NE(jackpot, nullptr);
    // Back home from another scene: the queue then shows one popup at most.
    saveConfigs("magical_sale_config", {0, 3, 0, 0});
    ASSERT_TRUE(h.tap(jackpot->getCloseButton()));
    h.stepSeconds(0.7);
    // Closing the jackpot builds a new home, so it is fetched from the static again. The sale
    // stored while the jackpot was up is what this second arrival finds due.
    auto home = SceneHome::instance.lock();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(h.runningScene(), home.get());
    EXPECT_EQ(SceneHome::fromType, kEnterFromOtherScene);
    h.stepSeconds(0.55);
    EXPECT_TRUE(named(*home, "LayerMagicalSale"));
    // The sale is still open, yet the queue has already ended, unlike after a won level, where it
    // stays active behind the screen.
    EXPECT_FALSE(home->isArrivalQueueActive());
}

TEST(SceneHomeArrivalTest, TheMonopolyBoardOfTheQueueIsTheIconsOneBoard) {
    GameHarness h(noScene());
    quietHome(h, 10);
    storeEndTime("monopoly_endTime", nowSeconds() + 1000);
    setStoredInt("monopoly_ticket", 12);
    // Starting from no dice, the 3 counted below come from the tickets alone: 12 tickets at four a
    // die, with none left over.
    setStoredInt("monopoly_dice_count", 0);
    auto home = runHome(kEnterFromLevelWon);
    h.stepSeconds(0.55);
    ASSERT_TRUE(named(*home, "layerMonopoly"));
    // Opening the board turned the 12 tickets into 3 dice, so the rule no longer asks for it.
    EXPECT_EQ(getStoredInt("monopoly_dice_count", 0), 3);
    EXPECT_EQ(getStoredInt("monopoly_ticket", 0), 0);
    // The icon under the board opens no second one.
    h.tap(home->getIconNode(2673));
    // The result of the tap is left unchecked, because it does not matter whether the board
    // swallows it or the icon ignores it; only the count of boards does.
    EXPECT_EQ(countOfType<LayerMonopoly>(home.get()), 1);
    ASSERT_TRUE(closeTopScreen(h, *home));
    EXPECT_EQ(countOfType<LayerMonopoly>(home.get()), 0);
    EXPECT_FALSE(home->isArrivalQueueActive());
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
}

TEST(SceneHomeArrivalTest, TheBuildButtonGuidePointsAtTheButtonOnScreen) {
    GameHarness h(noScene());
    quietHome(h, 10);
    setStoredBool("complete_pet_4", true);
    setStoredInt("top_star_num", 6);
    auto home = runHome(kEnterFromLevelWon);
    h.stepSeconds(0.55);
    auto guide = LayerGuide::instance.lock();
    ASSERT_TRUE(guide && guide->isVisible() && guide->targetButton);
    auto* button = home->getChildByName<NodeBuildButton>(NodeBuildButton::kNodeName);
    ASSERT_TRUE(button && button->getLayoutRoot());
    const engine::Vec2 onScreen = button->getLayoutRoot()->convertToWorldSpaceAR({0.0f, 0.0f});
    // Rules out a layout still at the origin, where a guide that was never placed could match by
    // chance.
    ASSERT_NE(onScreen, (engine::Vec2{0.0f, 0.0f}));
    engine::Node* tapArea = guide->targetButton;
    // The tap area and the button have different parents, so both positions are turned into world
    // space before they are compared.
    EXPECT_EQ(tapArea->getParent()->convertToWorldSpace(tapArea->getPosition()), onScreen);
}

// The home top bar stands 160 points higher on a tall screen, and so does the point that coin and
// reward flies end at: once, not twice.
TEST(SceneHomeTallScreenTest, FliesEndAtTheCoinCounterOnBothScreens) {
    // One target for each screen kind, with the index equal to the value of tall.
    std::vector<engine::Vec2> targets;
    for (int tall : {0, 1}) {
        SCOPED_TRACE(tall);
        GameHarness h(noScene());
        quietHome(h, 10);
        // Set before runHome, so that the top bar is laid out for this kind of screen from the
        // start.
        setTallScreen(tall);
        auto home = runHome(kEnterFromLevelLeft);
        engine::Node* counter = home->getIconNode(SceneHome::kCoinsEntry);
        ASSERT_NE(counter, nullptr);
        // The fly ends 84 points left of the counter's own origin. Taking the expected point from
        // the counter node makes the check follow wherever the bar stands.
        EXPECT_EQ(ItemCoins::homeFlyTarget(), counter->convertToWorldSpace({-84.0f, 0.0f}));
        targets.push_back(ItemCoins::homeFlyTarget());
        // Put back at the end of each pass, so that the tall setting does not reach whatever runs
        // next.
        setTallScreen(0);
    }
    EXPECT_EQ(targets[1].x, targets[0].x);
    // The heights are sums of floats, hence the tolerant compare; x takes no part in the shift and
    // must match exactly.
    EXPECT_FLOAT_EQ(targets[1].y - targets[0].y, 160.0f);
}

TEST(SceneHomeArrivalTest, ResumesOnEachClosingAndEndsAfterThreeWithTheLevelStart) {
    GameHarness h(noScene());
    quietHome(h, 10);
    // Four screens are due; each stops being due once shown.
    saveConfigs("magical_sale_config", {0, 3, 0, 0});
    storeEndTime("flower_sale_endtime", nowSeconds() + 23 * 3600 + 100);
    // The board's first guide has been seen.
    saveConfigs("asiajourney_config", {0, 2, 0, 3});
    storeEndTime("shell_endTime", nowSeconds() + 1000);
    auto home = runHome(kEnterFromLevelWon);
    h.stepSeconds(0.55);
    EXPECT_TRUE(named(*home, "LayerMagicalSale"));
    ASSERT_TRUE(closeTopScreen(h, *home));
    EXPECT_TRUE(named(*home, "LayerFlowerSale"));
    ASSERT_TRUE(closeTopScreen(h, *home));
    EXPECT_TRUE(named(*home, "LayerAsiaJourney"));
    // Three steps is the most an arrival after a win shows. The fourth screen, the shell event, is
    // still due, but the next closing ends the queue with the level start instead.
    EXPECT_EQ(SceneHome::showLayerTimes, 3);
    ASSERT_TRUE(closeTopScreen(h, *home));
    EXPECT_EQ(countOfType<LayerShellEvent>(home.get()), 0);
    EXPECT_FALSE(home->isArrivalQueueActive());
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
    // Once ended, a screen opened and closed otherwise resumes nothing.
    SceneHome::requestLayer(kLayerTreasureWheel);
    ASSERT_TRUE(named(*home, "LayerTreasureWheel"));
    // The level start that ended the queue is taken away first, leaving the wheel as the screen
    // for closeTopScreen to act on.
    home->removeChildByName("LayerPlayLevel");
    ASSERT_TRUE(closeTopScreen(h, *home));
    EXPECT_EQ(countOfType<LayerShellEvent>(home.get()), 0);
}

TEST(SceneHomeArrivalTest, BackFromAnotherSceneShowsOnePopupThenEnds) {
    GameHarness h(noScene());
    quietHome(h, 10);
    saveConfigs("magical_sale_config", {0, 3, 0, 0});
    storeEndTime("shell_endTime", nowSeconds() + 1000);
    auto home = runHome(kEnterFromOtherScene);
    h.stepSeconds(0.55);
    EXPECT_TRUE(named(*home, "LayerMagicalSale"));
    // The queue is over while its one popup is still open, so closing that popup brings neither
    // the shell event nor the level start.
    EXPECT_FALSE(home->isArrivalQueueActive());
    ASSERT_TRUE(closeTopScreen(h, *home));
    EXPECT_EQ(countOfType<LayerShellEvent>(home.get()), 0);
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 0);
}

TEST(SceneHomeArrivalTest, NothingDueEndsTheQueueWithTheLevelStartOnlyAfterAWin) {
    // With nothing due the four ways of entering differ only in how the queue ends.
    const struct {
        EnterLevelFromType from;
        int levelStarts;
    } cases[] = {{kEnterFromStart, 0},
                 {kEnterFromLevelWon, 1},
                 {kEnterFromLevelLeft, 0},
                 {kEnterFromOtherScene, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        GameHarness h(noScene());
        quietHome(h, 10);
        auto home = runHome(c.from);
        h.stepSeconds(0.55);
        EXPECT_FALSE(home->isArrivalQueueActive());
        // The level start that ends the queue is not counted as a step, so even the won row stays
        // at 0.
        EXPECT_EQ(SceneHome::showLayerTimes, 0);
        EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), c.levelStarts);
    }
}

TEST(SceneHomeArrivalTest, APendingQuestRewardHoldsTheQueueWithTheGuardOn) {
    GameHarness h(noScene());
    quietHome(h, 21);
    // The sale is the witness: it is due from the beginning and would open at 0.55 s if the quest
    // did not hold the queue.
    saveConfigs("magical_sale_config", {0, 3, 0, 0});
    // The won level brought the quest's last tiles.
    setStoredInt("quest_finish_count", 50);
    // 48 stored tiles and the 2 in tempCount make the 50 that the quest asks for, so the reward is
    // pending on arrival. With a smaller tempCount there would be nothing to hold the queue.
    setStoredInt("quest_current_count", 48);
    setStoredInt("quest_end_time", nowSeconds() + 80000);
    setStoredInt("quest_type", 1);
    ItemQuest::tempCount = 2;
    auto home = runHome(kEnterFromLevelWon);
    h.stepSeconds(0.55);
    EXPECT_TRUE(ItemQuest::isRewardPending());
    EXPECT_FALSE(home->isTouchable());
    EXPECT_TRUE(home->isArrivalQueueActive());
    EXPECT_EQ(SceneHome::showLayerTimes, 0);
    EXPECT_FALSE(named(*home, "LayerMagicalSale"));
    // The tiles land, the reward popup shows; its claim and closing resume the queue.
    h.stepSeconds(2.5);
    auto* popup = dynamic_cast<PopupBase*>(home->getChildByName(getEncString(156)));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    ASSERT_TRUE(h.tap(popup->getRoot()->findPath("panel/button")));
    // The tap alone is not enough. The claim and the popup's closing take time, and the sale is up
    // only after the 1.1 s below.
    EXPECT_FALSE(named(*home, "LayerMagicalSale"));
    h.stepSeconds(1.1);
    EXPECT_FALSE(ItemQuest::isRewardPending());
    EXPECT_TRUE(home->isTouchable());
    EXPECT_TRUE(named(*home, "LayerMagicalSale"));
    EXPECT_EQ(SceneHome::showLayerTimes, 1);
}

// A player's real state after a win: villa stars to spend, a sale running and the rate offer's
// level. Each screen closes through its own button and the queue goes on to the level start.
TEST(SceneHomeArrivalTest, AfterAWinAtLevelsSevenAndTwentyEveryScreenClosesToTheLevelStart) {
    // The screens are listed in the order the queue must show them. Both rows have three, the most
    // a won arrival shows, so the level start follows straight after the third.
    const struct {
        int level;
        std::vector<std::string> screens;
    } cases[] = {{7, {"LayerFlowerSale", "LayerVillaGuide", "LayerRate"}},
                 {20, {"LayerSaleOffer17", "LayerVillaGuide", "LayerRate"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GameHarness h(noScene());
        quietHome(h, c.level);
        setStoredInt("top_star_num", 9);
        setStoredBool("firstClearHouse", false);
        LayerRate::hasShow = false;
        if (c.level == 7) {
            storeEndTime("flower_sale_endtime", nowSeconds() + 23 * 3600 + 100);
        } else {
            // Level 20 gets the rotating sale in place of the flower sale: 0 means that its popup
            // has not opened by itself yet.
            setStoredInt("sales_canshow", 0);
        }
        auto home = runHome(kEnterFromLevelWon);
        h.stepSeconds(0.55);
        std::vector<std::string> seen;
        // Stops when no screen is left or the level start appears. The limit of five keeps a
        // screen that reopens itself from looping for ever.
        for (int i = 0; i < 5 && topScreen(*home) && !named(*home, "LayerPlayLevel"); ++i) {
            PopupBase* screen = topScreen(*home);
            // The rate popup is told by its type, the others by their node names, so that the list
            // reads alike.
            seen.push_back(dynamic_cast<LayerRate*>(screen) ? "LayerRate" : screen->getName());
            ASSERT_TRUE(closeTopScreen(h, *home)) << seen.back();
        }
        EXPECT_EQ(seen, c.screens);
        EXPECT_FALSE(home->isArrivalQueueActive());
        EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
        // Set on the way through the villa guide, so a later arrival does not find that guide due
        // again.
        EXPECT_TRUE(getStoredBool("firstClearHouse", false));
    }
}

// --- screens by number ---------------------------------------------------------------------

TEST(SceneHomeLayersTest, EveryValueOpensItsScreenOnceUnderItsName) {
    // The position in this list is the value passed to requestLayer: 0 is LayerFarmPass and
    // kLayerCount - 1 is LayerWonderDeals. A screen added to the enum needs its name at the same
    // place; the size check catches a missing entry but not a swapped one.
    const std::vector<std::string> names{
        "LayerFarmPass",      "LayerDreamDash",   "LayerDreamDashLevel", "LayerMonthlyQuest",
        "LayerTournament",    "LayerPlayLevel",   "LayerPiggyBank",      "LayerSaleOffer17",
        "LayerSaleOffer16",   "LayerSpecialSale", "LayerSaleOffer14",    "LayerSaleOffer13",
        "LayerTreasureWheel", "LayerMagicalSale", "LayerFlowerSale",     "LayerJigsaw",
        "LayerAsiaJourney",   "LayerWonderDeals"};
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kLayerCount));
    GameHarness h(noScene());
    quietHome(h, 4);
    auto home = runHome(kEnterFromLevelLeft);
    h.stepSeconds(0.55);
    for (int value = 0; value < kLayerCount; ++value) {
        SCOPED_TRACE(value);
        const std::string& name = names[static_cast<std::size_t>(value)];
        SceneHome::requestLayer(value);
        EXPECT_EQ(SceneHome::layerToShow, value);
        EXPECT_EQ(countNamed(home.get(), name), 1);
        // Asking again for a screen that is still open must add no second copy. The screens are
        // left open, so they pile up through the loop.
        SceneHome::requestLayer(value);
        EXPECT_EQ(countNamed(home.get(), name), 1);
    }
    const std::size_t children = home->getChildrenCount();
    // The two values just outside 0 to kLayerCount - 1 add no child.
    SceneHome::requestLayer(-1);
    SceneHome::requestLayer(kLayerCount);
    EXPECT_EQ(home->getChildrenCount(), children);
}

// --- the play button -------------------------------------------------------------------------

TEST(SceneHomePlayTest, PlayButtonResumesASavedBoardOrOpensTheLevelStart) {
    // A waiting quest reward comes before both other outcomes: with it the button neither resumes
    // the board nor opens the level start, as the last two rows show.
    const struct {
        const char* name;
        bool savedBoard;
        bool questReward;
        const char* scene;
        int levelStarts;
    } cases[] = {{"no saved board", false, false, "SceneHome", 1},
                 {"saved board", true, false, "SceneGame", 0},
                 {"quest reward waiting", false, true, "SceneHome", 0},
                 {"saved board, quest reward waiting", true, true, "SceneHome", 0}};
    const std::vector<BoardTile> tiles = {{0, 0, 0, kMahjongFace, 3}, {0, 4, 0, kMahjongFace, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(noScene());
        quietHome(h, 4);
        if (c.savedBoard) {
            // Stored before the home is created, with the same 4 that quietHome gets as the level.
            h.store().setString("mahjong_level_data", saveBoardText(4, 0, 0, tiles));
        }
        auto home = runHome(kEnterFromLevelLeft);
        h.stepSeconds(0.55);
        ASSERT_NE(home->getPlayButton(), nullptr);
        // Set only now, after the arrival has run, so that it acts on the tap and not on the
        // queue.
        ItemQuest::willReward = c.questReward;
        EXPECT_TRUE(h.tap(home->getPlayButton()));
        h.stepSeconds(0.7);
        EXPECT_EQ(h.runningScene()->getName(), c.scene);
        // The test still owns the home, so its children can be counted even after SceneGame has
        // taken its place.
        EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), c.levelStarts);
        // A static that outlives the scene: left true, it would carry over into the next row.
        ItemQuest::willReward = false;
    }
}

TEST(SceneHomePlayTest, TheTouchGuardBlocksThePlayButtonUntilTheQueueRuns) {
    GameHarness h(noScene());
    quietHome(h, 4);
    auto home = runHome(kEnterFromLevelLeft);
    // One frame is shorter than the wait before the queue, so the guard is still on and the tap
    // below must have no effect. The same tap works once the queue has run.
    h.stepFrames(1);
    EXPECT_FALSE(home->isTouchable());
    h.tap(home->getPlayButton());
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 0);
    h.stepSeconds(0.55);
    EXPECT_TRUE(home->isTouchable());
    h.tap(home->getPlayButton());
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
}

// --- normal and build views ----------------------------------------------------------------

TEST(SceneHomeViewsTest, TheVillaOrOnceAllVillasAreDoneTheBuildAreaShows) {
    for (bool allDone : {false, true}) {
        SCOPED_TRACE(allDone);
        GameHarness h(noScene());
        quietHome(h, 4);
        // This one stored flag decides between the two views, and it has to be there before the
        // home is built.
        setStoredBool("complete_pet_4", allDone);
        auto home = runHome(kEnterFromLevelLeft);
        h.stepSeconds(0.55);
        EXPECT_EQ(home->isVillaShown(), !allDone);
        EXPECT_EQ(countNamed(home.get(), "LayerVilla"), allDone ? 0 : 1);
        EXPECT_EQ(countNamed(home.get(), LayerBuild::kNodeName), allDone ? 1 : 0);
        EXPECT_EQ(countNamed(home.get(), NodeBuildButton::kNodeName), allDone ? 1 : 0);
        // With the villa showing there is no build area to switch to, so the rest concerns the
        // second pass only.
        if (!allDone) {
            continue;
        }
        auto* build = home->getChildByName<LayerBuild>(LayerBuild::kNodeName);
        // The two calls are a pair: showBuildUi brings up the build controls, showNormalView puts
        // them away and leaves the build button in place.
        home->showBuildUi();
        EXPECT_TRUE(build->isBuildUiShown());
        // Back to the normal view at a low level, the next level's start opens by itself.
        home->showNormalView();
        EXPECT_FALSE(build->isBuildUiShown());
        EXPECT_EQ(countNamed(home.get(), NodeBuildButton::kNodeName), 1);
        EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
    }
}

// --- videos -------------------------------------------------------------------------------

TEST(SceneHomeVideoTest, AWatchedVideoRewardsTheScreenThatAskedForIt) {
    GameHarness h(noScene());
    quietHome(h, 4);
    auto home = runHome(kEnterFromLevelLeft);
    h.stepSeconds(0.55);
    auto& centre = engine::NotificationCenter::getInstance();

    // Added by hand under the name that the reward looks for, since nothing makes this popup due
    // at level 4.
    home->addChild(LayerWatchVideoCoins::create(), 0, "LayerWatchVideoCoins");
    RewardedVideoWatcher::pendingRequest = VideoRequestType::CoinsVideo;
    // The notice is posted directly, without a watcher's tick, so pendingRequest alone decides
    // what is rewarded. It must therefore be set before each post.
    centre.post(RewardedVideoWatcher::kWatchedNotice);
    // The asking popup is gone and another stands in its place, so both counts are checked.
    EXPECT_EQ(countNamed(home.get(), "LayerWatchVideoCoins"), 0);
    EXPECT_EQ(countNamed(home.get(), "LayerWatchVideoX2Complete"), 1);

    RewardedVideoWatcher::pendingRequest = VideoRequestType::FreeCoins;
    centre.post(RewardedVideoWatcher::kWatchedNotice);
    EXPECT_EQ(countNamed(home.get(), "LayerFreeCoinsReward"), 1);

    // Videos asked for elsewhere are not the home scene's to reward.
    const std::size_t children = home->getChildrenCount();
    RewardedVideoWatcher::pendingRequest = VideoRequestType::PreLevelBooster;
    centre.post(RewardedVideoWatcher::kWatchedNotice);
    EXPECT_EQ(home->getChildrenCount(), children);
}

// --- icon columns -----------------------------------------------------------------------------

TEST(SceneHomeIconsTest, VisibleLeftIconsFillColumnsOfEightTopDown) {
    GameHarness h(noScene());
    quietHome(h, 10);
    auto home = runHome(kEnterFromLevelLeft);
    // Nine visible icons in the column order: the ninth starts a second column.
    const int order[] = {2668, 2674, 2672, 2673, 2671, 2670, 2675, 2669,
                         2676, 2677, 2679, 2678, 2680, 2681, 2682};
    int k = 0;
    for (int entry : order) {
        engine::Node* icon = home->getIconNode(entry);
        ASSERT_NE(icon, nullptr) << entry;
        // k counts the icons shown so far: 2668 goes in at 0 and 2677 at 8, the ninth and last
        // visible one. Entry 2672 is hidden and leaves k as it is, so it uses up none of the nine.
        icon->setVisible(k < 9 && entry != 2672);
        k += entry != 2672 ? 1 : 0;
    }
    // Called after the visibility is settled, because the layout skips hidden icons.
    home->layoutLeftIcons();
    EXPECT_EQ(home->getIconNode(2668)->getPosition(), (engine::Vec2{70.0f, 1139.0f}));
    EXPECT_EQ(home->getIconNode(2674)->getPosition(), (engine::Vec2{70.0f, 1031.0f}));
    // The hidden shell icon takes no place.
    EXPECT_EQ(home->getIconNode(2673)->getPosition(), (engine::Vec2{70.0f, 923.0f}));
    // Rows are 108 apart and columns 120. The eighth icon is at 1139 - 7 * 108 = 383; the ninth
    // goes back to 1139 at x = 70 + 120 = 190.
    EXPECT_EQ(home->getIconNode(2676)->getPosition(), (engine::Vec2{70.0f, 383.0f}));
    EXPECT_EQ(home->getIconNode(2677)->getPosition(), (engine::Vec2{190.0f, 1139.0f}));
}

// --- the star fly --------------------------------------------------------------------------

TEST(SceneHomeStarsTest, WonStarsFlyIntoTheStarChestThenTheQueueRuns) {
    GameHarness h(noScene());
    quietHome(h, 10);
    saveConfigs("magical_sale_config", {0, 3, 0, 0});
    // Set before runHome, so that the arriving scene finds stars to fly. They are what makes this
    // arrival differ from one that goes straight to the queue.
    ItemLevelStarProgress::starsCount = 3;
    const int before = getStoredInt("star_chest_star", 0);
    auto home = runHome(kEnterFromLevelWon);
    // The label shows the level the stars were won in until they have landed.
    ASSERT_NE(home->getLevelLabel(), nullptr);
    EXPECT_NE(home->getLevelLabel()->getString().find("9"), std::string::npos);
    // Past the 0.55 s at which the queue has run in the other tests. The sale is due, so its
    // absence shows that the flying stars hold the queue back, with the guard still on.
    h.stepSeconds(0.6);
    EXPECT_FALSE(named(*home, "LayerMagicalSale"));
    EXPECT_FALSE(home->isTouchable());
    h.stepSeconds(2.5);
    // The stars move from one count to the other: what the chest gains, the pending count loses,
    // here all three.
    EXPECT_EQ(getStoredInt("star_chest_star", 0), before + 3);
    EXPECT_EQ(ItemLevelStarProgress::getStars(), 0);
    EXPECT_NE(home->getLevelLabel()->getString().find("10"), std::string::npos);
    h.stepSeconds(1.0);
    EXPECT_TRUE(named(*home, "LayerMagicalSale"));
    EXPECT_TRUE(home->isTouchable());
    EXPECT_EQ(SceneHome::showLayerTimes, 1);
}

TEST(SceneHomeStarsTest, AHomeReplacedMidFlyFliesOnlyTheStarsStillOwed) {
    GameHarness h(noScene());
    quietHome(h, 10);
    ItemLevelStarProgress::starsCount = 3;
    const int before = getStoredInt("star_chest_star", 0);
    runHome(kEnterFromLevelWon);
    // Steps one frame at a time to stop right where the first star is banked. The limit of 600
    // frames turns a fly that never lands into a failed check rather than an endless loop.
    for (int frame = 0; frame < 600 && getStoredInt("star_chest_star", 0) == before; ++frame) {
        h.stepFrames(1);
    }
    ASSERT_EQ(getStoredInt("star_chest_star", 0), before + 1);
    // The first home goes at the end of this step's fade; the second flies the two left.
    SceneHome::fromType = kEnterFromLevelWon;
    // Two stars are still pending when the second home is made. One banked by the first home and
    // two by the second give the total of three; flying all of them again would bring it to four.
    engine::Director::getInstance().replaceScene(SceneHome::createScene(), 0.0f);
    h.stepSeconds(6.0);
    EXPECT_EQ(getStoredInt("star_chest_star", 0), before + 3);
    EXPECT_EQ(ItemLevelStarProgress::getStars(), 0);
}

} // namespace

namespace {

// --- the rotating sale -----------------------------------------------------------------------

TEST(SceneHomeSaleTest, ARunOpensItsPopupByItselfOnceHoweverTheHomeWasEntered) {
    GameHarness h(noScene());
    quietHome(h, 25);
    // Due: the last run ended a day ago.
    storeEndTime("sales_endtime", nowSeconds() - 86400);
    // One harness and one store serve all three entries, so what the first entry stores is still
    // there for the other two. The start comes first to show that this popup does not need a won
    // level.
    for (EnterLevelFromType from : {kEnterFromStart, kEnterFromLevelWon, kEnterFromLevelLeft}) {
        SCOPED_TRACE(static_cast<int>(from));
        auto home = runHome(from);
        h.stepSeconds(1.5);
        const int opened = countNamed(home.get(), "LayerSaleOffer17");
        EXPECT_EQ(opened, from == kEnterFromStart ? 1 : 0);
        if (opened == 1) {
            EXPECT_TRUE(closeTopScreen(h, *home));
            EXPECT_EQ(countNamed(home.get(), "LayerSaleOffer17"), 0);
            EXPECT_FALSE(home->isArrivalQueueActive());
        }
    }
    // One run counted and marked as shown, although the home was entered three times.
    EXPECT_EQ(getStoredInt("sales_show_times0", 0), 1);
    EXPECT_EQ(getStoredInt("sales_canshow", 0), 1);
}

// The merge guide end to end: the queue points at the merge icon, its touch opens the merge
// layer, which shows the help; closing the help shows the board step, and closing the layer
// resumes the queue.
TEST(SceneHomeMergeGuideTest, LeadsFromTheIconThroughTheHelpToTheBoard) {
    GameHarness h(noScene());
    quietHome(h, 30);
    // merge_guide counts the steps: 1 once the icon is pointed at, 2 once the merge layer is open,
    // 3 after the help has closed.
    setStoredInt("merge_guide", 0);
    storeEndTime("merge_endtime", nowSeconds() + 100000);
    auto home = runHome(kEnterFromLevelWon);
    h.stepSeconds(2.0);
    auto guide = LayerGuide::instance.lock();
    ASSERT_TRUE(guideShown());
    EXPECT_EQ(getStoredInt("merge_guide", 0), 1);
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 0);

    // The guide is one shared object whose targetButton changes with the step: here it leads to
    // the merge icon, further down to the step on the board.
    ASSERT_TRUE(h.tap(guide->targetButton));
    ASSERT_NE(home->getChildByName("SceneMerge"), nullptr);
    EXPECT_EQ(getStoredInt("merge_guide", 0), 2);
    h.stepSeconds(2.0);
    engine::Node* help = h.findDeep("merge_help");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(h.tap(help->getChildByName("panel")->getChildByName("btn_close")));
    h.stepSeconds(0.5);
    EXPECT_EQ(h.findDeep("merge_help"), nullptr);
    EXPECT_EQ(getStoredInt("merge_guide", 0), 3);
    EXPECT_TRUE(guideShown()) << "the board step over two cells";

    ASSERT_TRUE(h.tap(guide->targetButton));
    h.stepSeconds(0.5);
    // The open merge layer still belongs to the queue's step, so the level start must wait until
    // the layer is closed.
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 0);
    ASSERT_TRUE(h.tap(h.find("SceneMerge/merge_scene/panel/top_bar/btn_close")));
    h.stepSeconds(1.0);
    EXPECT_EQ(home->getChildByName("SceneMerge"), nullptr);
    // Nothing else is due: the queue's next step ends it with the next level's start.
    EXPECT_FALSE(home->isArrivalQueueActive());
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
    EXPECT_TRUE(h.missingResources().empty());
}

// --- the tournament's run through the home scene ---------------------------------------------

// Taps the newest screen's button of that tag and waits out its closing.
bool tapScreenButton(GameHarness& h, SceneHome& home, int tag) {
    PopupBase* screen = topScreen(home);
    std::vector<engine::Button*> buttons;
    if (screen) {
        collectButtons(screen, tag, buttons);
    }
    // False when no screen is up, when it has no button with that tag, or when the tap is not
    // taken. With several matches the first one collected is tapped.
    if (buttons.empty() || !h.tap(buttons.front())) {
        return false;
    }
    h.stepSeconds(1.1);
    return true;
}

// A level 31 player with no run yet; the other events are quiet.
void tournamentHome(GameHarness& h) {
    quietHome(h, 31);
    storeEndTime("tournament_endtime", 0);
    setStoredInt("tournament_showed", 0);
    // A run lives in statics as well as in the store. Clearing the store alone would leave the end
    // time, stars and names of an earlier test in memory.
    LayerTournament::endTime = -1;
    LayerTournament::vectorStars.clear();
    LayerTournament::names.clear();
}

// A level won: its win popup reports the level's three stars, then goes.
void winALevel(GameHarness& h) {
    auto popup = LayerLevelWin::create();
    h.runningScene()->addChild(popup, 0, getEncString(2998));
    // The stars are reported by this refresh, without any time being stepped, so a win can be
    // placed exactly between two moves of the clock.
    popup->refreshView();
    popup->removeFromParent();
}

TEST(SceneHomeTournamentTest, ARunStartsShowsItsIntroOnceAndPaysAtTheNextStart) {
    GameHarness h(noScene());
    tournamentHome(h);
    auto home = runHome(kEnterFromLevelWon);
    h.stepSeconds(0.55);
    // The run was started by the arrival itself: tournamentHome left none, and the home opened run
    // 1 with its full 172800 s before showing the intro.
    EXPECT_EQ(getStoredInt("tournament_idx", 0), 1);
    EXPECT_EQ(LayerTournament::getLeftTime(), 172800);
    ASSERT_EQ(countOfType<LayerTournamentIntro>(home.get()), 1);
    // The intro's go button opens the board; the board's close lets the queue go on.
    ASSERT_TRUE(tapScreenButton(h, *home, LayerTournamentIntro::kGoTag));
    EXPECT_EQ(countOfType<LayerTournamentIntro>(home.get()), 0);
    ASSERT_EQ(countOfType<LayerTournament>(home.get()), 1);
    // Handing over to the board does not move the queue on.
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 0);
    ASSERT_TRUE(tapScreenButton(h, *home, LayerTournament::kCloseTag));
    EXPECT_EQ(countOfType<LayerTournament>(home.get()), 0);
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);

    // Won levels count while the run lasts; one won after the end does not.
    h.advanceClock(3600);
    winALevel(h);
    winALevel(h);
    // With the 3600 s before it, this moves the clock about an hour past the end of the 172800 s
    // run. The third win therefore adds nothing, and two wins of three stars make 6.
    h.advanceClock(172800);
    winALevel(h);
    EXPECT_EQ(getStoredInt("tournament_user_star", 0), 6);
    // Kept now because the next run overwrites endTime, while the mail checked below carries the
    // end of the old one.
    const int end = LayerTournament::endTime;

    // The next home start shows no second intro of the old run and waits out the cool-down.
    home = runHome(kEnterFromStart);
    h.stepSeconds(0.55);
    // The run is over but not paid: neither mail nor a new run index appears before the cool-down
    // has passed.
    EXPECT_EQ(LayerInbox::getMailCount(), 0);
    EXPECT_EQ(getStoredInt("tournament_idx", 0), 1);

    // A relaunch 172800 s after the end: the board's last load decides the place paid.
    const int rank = LayerTournament::getPlayerRank();
    // About an hour of the cool-down has gone by already, so the rest of 172800 s brings the clock
    // to the moment when the next run is due.
    h.advanceClock(172800 - 3600);
    home = runHome(kEnterFromStart);
    h.stepSeconds(0.55);
    // Ranks count from 0, so 0 to 9 are the ten paid places and the mail holds rank + 1. The
    // expected count follows the rank because the other players' stars are not fixed by this test.
    ASSERT_EQ(LayerInbox::getMailCount(), rank <= 9 ? 1 : 0);
    if (rank <= 9) {
        EXPECT_EQ(LayerInbox::getMail(0),
                  (MailRecord{rank + 1, tournamentReward(rank, 1), 0, end}));
    }
    EXPECT_EQ(getStoredInt("tournament_idx", 0), 2);
    EXPECT_EQ(getStoredInt("tournament_user_star", 0), 0);
    EXPECT_EQ(LayerTournament::getLeftTime(), 172800);
}

TEST(SceneHomeTournamentTest, TheIconOpensTheBoardWhosePlayButtonOpensTheLevelStart) {
    GameHarness h(noScene());
    quietHome(h, 31);
    auto home = runHome(kEnterFromLevelLeft);
    h.stepSeconds(0.55);
    auto* icon = home->getChildByName<NodeTournamentIcon>("NodeTournamentIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->getIconNode()->isVisible());
    ASSERT_TRUE(h.tap(icon->getIconNode()));
    h.stepSeconds(0.1);
    ASSERT_EQ(countOfType<LayerTournament>(home.get()), 1);
    const std::vector<std::string> sounds = h.soundsPlayed();
    // Only part of the file name is matched, so the folder and ending of the sound do not matter
    // here.
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const std::string& file) {
        return file.find("qx_pol_moment") != std::string::npos;
    }));
    // This button both closes the board and opens the level start, with no arrival queue involved.
    ASSERT_TRUE(tapScreenButton(h, *home, LayerTournament::kPlayTag));
    EXPECT_EQ(countOfType<LayerTournament>(home.get()), 0);
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
}

TEST(SceneHomeTournamentTest, AKillBetweenTheMailAndTheNewRunPaysOnce) {
    GameHarness h(noScene());
    tournamentHome(h);
    LayerTournament::reset();
    LayerTournament::addPlayerStars(400);
    // One 172800 s for the run and one for the cool-down, so the payment and the next run are both
    // due.
    h.advanceClock(2 * 172800);
    ASSERT_TRUE(h.playUntilKilled([](const std::function<void()>& ready) {
        // Starting the next run also pays the old one, so the kill comes after both calls' worth
        // of work has been asked for but before any normal shutdown.
        ASSERT_TRUE(LayerTournament::startIfDue());
        ready();
    }));
    // Plays the part of the new process: what was in memory is gone and only what reached the
    // store counts.
    resetGameStatics();
    tournamentHome(h);
    EXPECT_EQ(LayerInbox::getMailCount(), 1);
    runHome(kEnterFromStart);
    h.stepSeconds(0.55);
    // Still one mail after the home has started its run. A payment repeated on relaunch would make
    // it two, and a payment lost in the kill would already have failed the check before runHome.
    EXPECT_EQ(LayerInbox::getMailCount(), 1);
    EXPECT_EQ(LayerInbox::getMail(0).coins, 30000);
    EXPECT_EQ(getStoredInt("tournament_idx", 0), 2);
    EXPECT_EQ(LayerTournament::getLeftTime(), 172800);
}

} // namespace

// A merge season played through by a player at level 23: the home icon's guide opens the merge
// layer and its help, chests are opened, two merges make a build's item, that item is stored and
// taken out again and placed in the build, an order is handed in, the season's end greys the
// icon and the next season wipes the merge stores.
TEST(SceneHomeMergeSeasonTest, APlayerAtLevel23PlaysASeasonThroughToTheNext) {
    GameHarness h(noScene());
    quietHome(h, 23);
    setStoredInt("merge_guide", 0);
    // The later guide steps are tested on their own screens.
    for (const char* key : {"merge_build_guide", "merge_order_guide"}) {
        setStoredInt(key, 3);
    }
    setStoredInt("merge_storage_guide", 1);
    setStoredInt("merge_buy_item_guide", 1);
    auto home = runHome(kEnterFromLevelWon);
    // 5184000 s is 60 days of 86400 s. No season was stored, so arriving at the home is what
    // starts this one.
    EXPECT_EQ(SceneMerge::getLeftTime(), 5184000) << "the season starts with the home scene";
    h.stepSeconds(2.0);
    auto guide = LayerGuide::instance.lock();
    ASSERT_TRUE(guideShown());

    // What the season's first chests brought: each item of chains 1 to 8 up to level 5, two
    // items of level 6 of chain 1 and two more of level 4 of chain 5.
    MergeBoardItems items{};
    // Each pair lies in neighbouring cells, ready to be merged: cells 0 and 1 into (1, 7), cells 2
    // and 3 into (5, 5).
    items[0] = items[1] = {1, 6};
    items[2] = items[3] = {5, 4};
    // The loops fill 8 * 5 = 40 cells after the first four, 44 in all. The rest of the array is
    // zeroed and leaves room for what the chests bring.
    std::size_t next = 4;
    for (int type = 1; type <= 8; ++type) {
        for (int level = 1; level <= 5; ++level) {
            items[next++] = {type, level};
        }
    }
    // Written after the season has started, since a new season wipes this key, and before the tap
    // that opens the merge layer, so that the board is built from it.
    h.store().setString("merge_plate", formatMergeBoard(items));
    ASSERT_TRUE(h.tap(guide->targetButton));
    auto* merge = dynamic_cast<SceneMerge*>(home->getChildByName("SceneMerge"));
    ASSERT_NE(merge, nullptr);
    h.stepSeconds(2.0);
    ASSERT_TRUE(
        h.tap(h.findDeep("merge_help")->getChildByName("panel")->getChildByName("btn_close")));
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(guide->targetButton)) << "the board step";
    h.stepSeconds(0.5);
    // Borrowed from the merge layer: this pointer and the lambdas that use it are good only until
    // the layer is closed further down.
    LayerMergeBoard* board = merge->board;
    auto itemAt = [&](int i) {
        // Cells are numbered along the rows: the remainder gives the column, the quotient the row.
        const NodeMergeCell* c = board->cellAt(i % kMergeColumns, i / kMergeColumns);
        return MergeItem{c->type, c->level};
    };
    auto count = [&](MergeItem item) {
        int n = 0;
        for (int i = 0; i < kMergeCellCount; ++i) {
            n += itemAt(i) == item ? 1 : 0;
        }
        return n;
    };
    auto cellAt = [&](int i) {
        // The drag needs points on the screen, while cellPosition gives them within the board.
        return board->convertToWorldSpace(LayerMergeBoard::cellPosition(
            static_cast<float>(i % kMergeColumns), static_cast<float>(i / kMergeColumns)));
    };

    // Two chests of the first kind opened onto the board.
    for (int chest = 0; chest < 2; ++chest) {
        engine::Node* panel = h.findDeep("chest_kind0")->getChildByName("coin_panel");
        ASSERT_TRUE(h.tap(panel->getChildByName("panel")->getChildByName("button")));
        // Time for the chest's items to land before the next chest is opened or the cells are
        // counted.
        h.stepSeconds(3.0);
    }
    int onBoard = 0;
    for (int i = 0; i < kMergeCellCount; ++i) {
        onBoard += itemAt(i).type != kMergeEmpty ? 1 : 0;
    }
    // 44 cells were filled beforehand and the two chests add 12 items between them. No merge has
    // happened yet, so nothing has been taken off the board.
    EXPECT_EQ(onBoard, 44 + 12);
    EXPECT_EQ(ItemBlueChest::chestCount(0), 0);

    // Merges: the top of chain 1 opens three order slots; (5, 5) is what build 0 needs.
    std::srand(23);
    // Dropping cell 0 on cell 1 leaves the merged item in the cell it was dropped on, which is why
    // cell 1 is read next, and cell 3 after the second drag.
    h.drag(cellAt(0), {cellAt(1)}, cellAt(1));
    h.stepSeconds(1.0);
    EXPECT_EQ(itemAt(1), (MergeItem{1, 7}));
    EXPECT_EQ(LayerMergeOrder::datas.size(), 3u);
    h.drag(cellAt(2), {cellAt(3)}, cellAt(3));
    h.stepSeconds(1.0);
    EXPECT_EQ(itemAt(3), (MergeItem{5, 5}));
    EXPECT_EQ(count({5, 5}), 2) << "with the one the chests brought";
    EXPECT_NE(board->cellAt(3, 0)->getChildByName("buildCheck"), nullptr) << "the build needs it";

    // Into the storage and out again.
    const engine::Vec2 storage = merge->storageButton->getButtonNode()->convertToWorldSpace({});
    // The button's position is taken before the drag and serves as both path and end point.
    // Dropping the item there takes it off the board, so the count of (5, 5) falls from 2 to 1.
    h.drag(cellAt(3), {storage}, storage);
    h.stepSeconds(0.5);
    EXPECT_EQ(count({5, 5}), 1);
    // The item's 5 and 5 fill the first two numbers. Taking it out again sets them back to 0
    // without shortening the text.
    EXPECT_EQ(h.storedString("merge_storage"), "5*5*0*0*0*0");
    ASSERT_TRUE(h.tap(h.findDeep("storage_button")));
    h.stepSeconds(0.5);
    auto* storagePopup = dynamic_cast<LayerMergeStorage*>(h.findDeep(LayerMergeStorage::kNodeName));
    ASSERT_NE(storagePopup, nullptr);
    // The slots are named by their index, so "0" is the one that the item just went into.
    auto* slot = dynamic_cast<ItemMergeStorageSlot*>(storagePopup->slotList->getChildByName("0"));
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(h.tap(slot->takeButton));
    h.stepSeconds(0.5);
    EXPECT_EQ(count({5, 5}), 2);
    EXPECT_EQ(h.storedString("merge_storage"), "0*0*0*0*0*0");
    ASSERT_TRUE(h.tap(h.findDeep("merge_storage")
                          ->getChildByName("panel")
                          ->getChildByName("content")
                          ->getChildByName("btn_close")));
    h.stepSeconds(0.5);

    // Placed in the build.
    ASSERT_TRUE(h.tap(h.findDeep("build_icon_inner")->getChildByName("button")));
    h.stepSeconds(1.0);
    auto* build = dynamic_cast<LayerMergeBuild*>(merge->getChildByName("LayerMergeBuild"));
    ASSERT_NE(build, nullptr);
    // Children of the ready row are tagged with the index of the required item, here (5, 5) in
    // build 0. A null result would mean that the board's item was not seen as ready.
    engine::Node* ready = build->readyRow->getChildByTag(LayerMergeBuild::requiredIndex(0, 5, 5));
    ASSERT_NE(ready, nullptr);
    ASSERT_TRUE(h.tap(ready->getChildByName("button")));
    h.stepSeconds(2.0);
    // Placing uses up one of the two items. The other stays on the board but is no longer needed,
    // since the build's place for it is now filled.
    EXPECT_EQ(count({5, 5}), 1);
    EXPECT_EQ(LayerMergeBuild::placedCount(0), 1);
    EXPECT_FALSE(LayerMergeBuild::isNeededByBuild(5, 5));
    ASSERT_TRUE(h.tap(childByEntry(childByEntry(childByEntry(build->getRoot(), 1), 244), 213)));
    h.stepSeconds(1.0);

    // An order handed in: chain 1's top and an item of the board.
    const MergeOrderData order = LayerMergeOrder::datas[0];
    // order is a copy of the first entry, so its reward can still be read after the order has been
    // handed in, whatever becomes of the list.
    EXPECT_EQ(order.type1, 1);
    EXPECT_EQ(order.level1, 7);
    const int coins = ItemCoins::getCoins();
    // Both balances are read before the hand-in, because the reward may be coins or another item
    // and the check at the end branches on its kind.
    const int kindCount = ItemManager::getItemCount(GameItem(order.rewardKind));
    auto* ordersIcon = dynamic_cast<ItemOrderIcon*>(h.findDeep(ItemOrderIcon::kNodeName));
    ASSERT_NE(ordersIcon, nullptr);
    EXPECT_TRUE(ordersIcon->badge->isVisible()) << "an order can be handed in";
    ASSERT_TRUE(h.tap(ordersIcon->button));
    h.stepSeconds(0.5);
    auto* orders = dynamic_cast<LayerMergeOrder*>(h.findDeep(LayerMergeOrder::kNodeName));
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(h.tap(orders->cells[0]->button));
    h.stepSeconds(3.0);
    // The chain's top item was the only one of its kind on the board, so handing it in leaves
    // none.
    EXPECT_EQ(count({1, 7}), 0);
    if (order.rewardKind == static_cast<int>(GameItem::Coins)) {
        EXPECT_EQ(ItemCoins::getCoins(), coins + order.rewardAmount);
    } else {
        EXPECT_EQ(ItemManager::getItemCount(GameItem(order.rewardKind)),
                  kindCount + order.rewardAmount);
    }
    ASSERT_TRUE(h.tap(childByEntry(childByEntry(childByEntry(orders->getRoot(), 1), 437), 213)));
    h.stepSeconds(0.5);
    EXPECT_EQ(h.findDeep(LayerMergeOrder::kNodeName), nullptr);
    ASSERT_TRUE(h.tap(h.find("SceneMerge/merge_scene/panel/top_bar/btn_close")));
    h.stepSeconds(1.0);
    EXPECT_EQ(home->getChildByName("SceneMerge"), nullptr);

    // The season ends: the home icon greys; the next season wipes the merge stores.
    auto* icon = dynamic_cast<ItemMergeIcon*>(h.findDeep(ItemMergeIcon::kNodeName));
    ASSERT_NE(icon, nullptr);
    // One second past the season's end, whatever time the steps above have used up.
    h.advanceClock(SceneMerge::getLeftTime() + 1);
    h.stepSeconds(1.0);
    EXPECT_FALSE(icon->isEnabled());
    EXPECT_EQ(SceneMerge::getLeftTime(), -1);
    // The end alone wipes nothing: the board is still stored during the pause and goes only when
    // the next season starts.
    EXPECT_NE(h.storedString("merge_plate"), "");
    // 1296000 s is 15 days, the pause after which the home starts a new season by itself.
    h.advanceClock(1296000);
    h.stepSeconds(1.0);
    EXPECT_EQ(SceneMerge::getLeftTime(), 5184000) << "the next season starts";
    for (const char* key : {"merge_plate", "merge_storage", "merge_build_finished0",
                            "merge_order_datas", "merge_item_unlock", "merge_item_claim"}) {
        // The fallback "absent" tells the two cases apart: an empty result means the key is there
        // with an empty value, not that it was never written.
        EXPECT_EQ(h.storedString(key, "absent"), "") << key;
    }
    EXPECT_TRUE(LayerMergeOrder::datas.empty());
    EXPECT_FALSE(LayerMergeSet::isItemUnlocked(1, 7));
    // Needed again although it was placed earlier: the build's progress went with the old season.
    EXPECT_TRUE(LayerMergeBuild::isNeededByBuild(5, 5));
    EXPECT_TRUE(h.missingResources().empty());
}
