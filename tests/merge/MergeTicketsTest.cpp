// The merge tickets a level collects: counted at once on the level's counter as the matched tiles
// fly them in, redrawn on arrival, and credited to the stored tickets once when the level is won,
// never when it is lost.

#include "merge/NodeMergeTicketCounter.h"

#include "../board/BoardFixture.h"
#include "../board/LevelPopupTestSupport.h"
#include "board/LayerConfirmQuitLevel.h"
#include "board/LayerLevelWin.h"
#include "board/LayerLose.h"
#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "merge/ItemBlueChest.h"
#include "merge/SceneMerge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TilePtr = LayerMahjongBoard::TilePtr;

class MergeTicketsTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        NodeMergeTicketCounter::count = 7; // left over from the last level
        storeEndTime("merge_endtime", nowSeconds() + 100000);
        LevelDataManager::setLevel(30);
        // A running piggy bank period, already bought: it saves no coins, so the win popup
        // follows the level at once.
        storeEndTime("piggy_endtime", nowSeconds() + 100000);
        setStoredInt("piggy_buy", 1);
    }

    // Plays matches by taps until the board is clear or `limit` matches were made; gives the
    // most tickets the counter showed.
    int play(LayerMahjongBoard* board, int limit) {
        int most = 0;
        for (int guard = 0, matches = 0;
             guard < 800 && matches < limit && !board->getTiles().empty(); ++guard) {
            const std::vector<TilePtr> pairs = board->getFreePairs();
            if (pairs.empty() || board->isTouchGuardEnabled()) {
                harness.stepSeconds(0.5);
                continue;
            }
            harness.tap(pairs[0].get());
            harness.tap(pairs[1].get());
            ++matches;
            most = std::max(most, NodeMergeTicketCounter::count);
            harness.stepSeconds(0.5);
        }
        return most;
    }
    static engine::Text* counterText(LayerMahjongBoard* board) {
        return board->getHud()->getEventCounterNodes()[2]->getChildByName<engine::Text>("Text");
    }
};

TEST_F(MergeTicketsTest, AWonLevelCreditsItsTicketsOnce) {
    setStoredInt("merge_ticket", 3);
    LayerMahjongBoard* board = start();
    EXPECT_EQ(NodeMergeTicketCounter::count, 0);
    EXPECT_TRUE(board->getHud()->getEventCounterNodes()[2]->isVisible());
    EXPECT_EQ(counterText(board)->getString(), "x0");
    const int collected = play(board, 1000);
    harness.stepSeconds(3.0);
    ASSERT_TRUE(board->isFinished());
    ASSERT_GT(collected, 0) << "a season runs: the tiles carry merge tickets";
    auto* win = board->getChildByName<LayerLevelWin>(getEncString(2998));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(ItemBlueChest::getTickets(), 3 + collected);
    win->refreshView();
    harness.stepSeconds(2.0);
    EXPECT_EQ(ItemBlueChest::getTickets(), 3 + collected);
}

TEST_F(MergeTicketsTest, ALostOrQuitLevelLosesItsTickets) {
    for (const bool quit : {false, true}) {
        LayerMahjongBoard* board = start();
        // Every pair but the last: the level is left unfinished.
        const int collected = play(board, static_cast<int>(board->getTiles().size() / 2) - 1);
        ASSERT_GT(collected, 0);
        harness.stepSeconds(2.0);
        EXPECT_EQ(counterText(board)->getString(), "x" + std::to_string(collected));
        if (quit) {
            auto confirm = LayerConfirmQuitLevel::create();
            harness.runningScene()->addChild(confirm, 0, LayerConfirmQuitLevel::kNodeName);
            ASSERT_TRUE(harness.tap(entryPath(confirm->getRoot(), {1, 437, 213})));
        } else {
            auto lose = LayerLose::create();
            harness.runningScene()->addChild(lose, 0, LayerLose::kNodeName);
        }
        harness.stepSeconds(1.0);
        EXPECT_NE(harness.runningScene()->getChildByName(LayerLose::kNodeName), nullptr) << quit;
        EXPECT_EQ(ItemBlueChest::getTickets(), 0) << quit;
        harness.runningScene()->removeAllChildren();
    }
}

TEST_F(MergeTicketsTest, TicketsCountAtOnceAndTheTextFollowsTheArrival) {
    LayerMahjongBoard* board = start();
    NodeMergeTicketCounter* counter = nullptr;
    for (const auto& child : board->getHud()->getChildren()) {
        counter = counter ? counter : dynamic_cast<NodeMergeTicketCounter*>(child.get());
    }
    ASSERT_NE(counter, nullptr);
    counter->flyTickets({100.0f, 100.0f}, 1);
    counter->flyTickets({200.0f, 100.0f}, 1);
    EXPECT_EQ(NodeMergeTicketCounter::count, 2);
    EXPECT_EQ(counterText(board)->getString(), "x0");
    harness.stepSeconds(1.2);
    EXPECT_EQ(counterText(board)->getString(), "x0") << "redrawn 1/3 s after the arrival";
    harness.stepSeconds(0.3);
    EXPECT_EQ(counterText(board)->getString(), "x2");
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(MergeTicketsTest, WithoutASeasonTheCounterIsHidden) {
    storeEndTime("merge_endtime", nowSeconds() - 10);
    LayerMahjongBoard* board = start();
    EXPECT_FALSE(board->getHud()->getEventCounterNodes()[2]->isVisible());
    EXPECT_EQ(NodeMergeTicketCounter::count, 0);
    EXPECT_EQ(SceneMerge::getLeftTime(), -1);
}

} // namespace
