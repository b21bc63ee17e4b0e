/*
 * Plays a whole monopoly round as a player would, from the home screen's icon to the round prize,
 * and then throws once in the next round. The test prepares stored state so that other popups stay
 * away, opens the board, and calls playStep until the round popup appears. playStep looks at the
 * board afresh on each call and does the one thing that is due, so no fixed sequence of landings
 * is assumed.
 */
#include "engine/Director.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/LayerMonopolyBuildReward.h"
#include "events/dice/monopoly/LayerMonopolyPickBoxes.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/LayerRate.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kMonopolyIconEntry = 2673;

// Returns the first direct child of the type, or null, so the result also tells whether such a
// popup is open.
template <class T> T* childOf(engine::Node* parent) {
    for (const auto& child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

// Null and nodes that are not widgets count as unusable. Visibility is checked up the tree because
// a button can be enabled under a hidden parent.
bool usable(engine::Node* button) {
    auto* widget = dynamic_cast<engine::Widget*>(button);
    return widget && widget->isEnabled() && widget->isVisibleInTree();
}

// One step of a player on the board: collect a popup, build what the cash pays for, or throw.
// Answers false when nothing could be done.
bool playStep(GameHarness& h, LayerMonopoly& board) {
    // Open popups are dealt with first, since the board beneath takes no touch while one shows.
    if (auto* reward = childOf<LayerMonopolyBuildReward>(&board)) {
        h.tap(reward->getCollectButton());
        h.stepSeconds(3.0);
        return true;
    }
    if (auto* boxes = childOf<LayerMonopolyPickBoxes>(&board)) {
        h.stepSeconds(1.0);
        for (int box = 0; box < LayerMonopolyPickBoxes::kPicks; ++box) {
            h.tap(boxes->getBoxButton(box));
        }
        h.stepSeconds(1.5);
        h.tap(boxes->getCollectButton());
        h.stepSeconds(3.0);
        return true;
    }
    // Waiting for a move counts as progress, so a move that never ended would be stopped by the
    // caller's limit of 2000 steps, not by its idle count.
    if (board.getChildByName(LayerMonopoly::kRandomRewardName) || board.isMoving()) {
        h.stepSeconds(0.5);
        return true;
    }
    // Building comes before throwing because the dice button is hidden while the cash covers the
    // next building. There is no cost to compare once all buildings stand.
    const std::optional<int> cost = nextBuildCost(LayerMonopoly::getBuiltCount());
    engine::Node* buildBoard = board.getBuildBoard();
    if (cost && LayerMonopoly::getCash() >= *cost && buildBoard) {
        h.tap(buildBoard->getChildByName("btn_build"));
        h.stepSeconds(4.2);
        return true;
    }
    if (usable(board.getDiceButton())) {
        // The player keeps winning dice (a grant of the monopoly die lands on the board).
        if (LayerMonopoly::getDiceCount() == 1) {
            ItemManager::addItem(GameItem::MonopolyDice, 5);
        }
        h.tap(board.getDiceButton());
        h.stepSeconds(5.0);
        return true;
    }
    h.stepSeconds(0.5);
    return false;
}

TEST(MonopolyRunTest, AnEventStartedAtLevel29IsPlayedThroughItsRoundPrizeIntoTheNextRound) {
    GameHarness::Options options;
    // The test runs the home scene itself, so the harness must not start one of its own.
    options.runEmptyScene = false;
    GameHarness h(options);
    LayerMonopoly::endTime = -1;
    LevelDataManager::setLevel(29);
    // Marks the daily reward and the rating popup as already shown, so neither covers the icon.
    LayerDailyReward::hasShow = true;
    LayerRate::hasShow = true;
    // The guides of the home screen are done.
    setStoredInt("level_quest", 1);
    setStoredInt("merge_guide", 3);
    setStoredInt("monthly_guide", 1);
    setStoredInt("te_guide", 1);
    setStoredBool("firstClearHouse", true);
    // The rotating sale and the piggy bank have shown themselves this period.
    storeEndTime("sales_endtime", nowSeconds() + 1000);
    setStoredInt("sales_canshow", 1);
    storeEndTime("piggy_endtime", nowSeconds() + 5000);
    setStoredInt("piggy_show", 4);
    // A fixed seed makes the run repeatable with the same C library; a change in the number of
    // draws leads to a different game.
    std::srand(29);
    SceneHome::fromType = kEnterFromStart;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(1.0);
    ASSERT_TRUE(ActivityManager::isRunning(kActivityMonopoly));
    // One second has been stepped since the event started with the home scene.
    EXPECT_EQ(LayerMonopoly::getLeftTime(), LayerMonopoly::kRunLength - 1);
    engine::Node* icon = home->getIconNode(kMonopolyIconEntry);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());

    ASSERT_TRUE(h.tap(icon));
    h.stepSeconds(0.1);
    h.stepSeconds(2.0);
    auto* board = home->getChildByName<LayerMonopoly>(LayerMonopoly::kNodeName);
    ASSERT_NE(board, nullptr);
    const int coins = ItemCoins::getCoins();
    int idle = 0;
    for (int step = 0; step < 2000 && !board->getRoundComplete(); ++step) {
        // Any progress resets the count. Twenty idle steps in a row, at 0.5 s each, mean a stuck
        // board and end the test.
        idle = playStep(h, *board) ? 0 : idle + 1;
        ASSERT_LT(idle, 20) << "the board is stuck at building " << LayerMonopoly::getBuiltCount();
    }
    // Also catches the loop running out of its 2000 steps without a finished round.
    ASSERT_NE(board->getRoundComplete(), nullptr);
    EXPECT_EQ(LayerMonopoly::getBuiltCount(), kMonopolyBuildings);
    for (int k = 1; k <= kMonopolyBuildings; ++k) {
        EXPECT_TRUE(h.findDeep("building_" + std::to_string(k))->isVisible()) << k;
    }
    // Read before the claim, which sets the extra coins back to 0.
    const int extra = LayerMonopoly::getExtraCoins();
    const int beforeClaim = ItemCoins::getCoins();
    EXPECT_GT(beforeClaim, coins) << "landings and buildings paid coins";
    ASSERT_TRUE(
        h.tap(board->getRoundComplete()->getChildByName("panel")->getChildByName("btn_claim")));
    h.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), beforeClaim + 40000 + extra);
    auto* message = childOf<LayerMessagePopup>(board);
    ASSERT_NE(message, nullptr);
    // The message has to be closed before the board can be used for the next throw.
    h.tap(message->getRoot()->getChildByName("panel")->getChildByName("content")->getChildByName(
        "btn_ok"));
    h.stepSeconds(1.0);
    EXPECT_EQ(childOf<LayerMessagePopup>(board), nullptr);

    // The next round on the same event.
    EXPECT_EQ(LayerMonopoly::getBuiltCount(), 0);
    EXPECT_EQ(LayerMonopoly::getUserPos(), 0);
    EXPECT_EQ(LayerMonopoly::getCash(), 0);
    EXPECT_FALSE(h.findDeep("building_1")->isVisible());
    ASSERT_TRUE(usable(board->getDiceButton()));
    ASSERT_TRUE(h.tap(board->getDiceButton()));
    h.stepSeconds(5.0);
    // The amount depends on the throw, so the test asks only that the new round's walk paid
    // something.
    EXPECT_GT(LayerMonopoly::getCash(), 0);
    EXPECT_TRUE(h.missingResources().empty());
}

} // namespace
