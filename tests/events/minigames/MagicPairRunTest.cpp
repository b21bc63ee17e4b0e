#include "events/minigames/magicpair/LayerMagicPair.h"

#include "board/BoardFixture.h"
#include "board/LayerLevelHud.h"
#include "board/LayerLevelWin.h"
#include "board/LayerMahjongBoard.h"
#include "board/NodeMahjongTile.h"
#include "engine/Director.h"
#include "engine/Widgets.h"
#include "events/minigames/MagicPairPlay.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/magicpair/LayerMagicPairGame.h"
#include "events/minigames/magicpair/MagicPairIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "villa/LayerBuild.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class MagicPairRunTest : public BoardFixture {
protected:
    void TearDown() override { LayerMagicPair::endTime = -1; }

    // A two-tile level whose tiles carry those magic pair tickets, won by two taps; gives whether
    // the level-win popup showed the magic pair's line.
    bool winLevelWith(int first, int second) {
        LayerMahjongBoard* board = startSaved(20, {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
        setFaces(board, {7, 7});
        dynamic_cast<NodeFaceTile&>(*board->getTiles()[0]).setTickets(kTicketMagicPair, first);
        dynamic_cast<NodeFaceTile&>(*board->getTiles()[1]).setTickets(kTicketMagicPair, second);
        counterShown = board->getHud()->getEventCounterNodes()[0]->isVisible();
        harness.tap(board->getTiles()[0].get());
        harness.tap(board->getTiles()[1].get());
        LayerLevelWin* win = nullptr;
        for (int frame = 0; frame < 1200 && !win; ++frame) {
            harness.stepFrames(1);
            for (const auto& child : board->getChildren()) {
                win = win ? win : dynamic_cast<LayerLevelWin*>(child.get());
            }
        }
        EXPECT_NE(win, nullptr);
        harness.stepSeconds(1.0);
        const bool line = win && win->getChildByName("LayerMagicPairLevelWin") != nullptr;
        board->removeFromParent();
        return line;
    }

    bool counterShown = false;
};

// One run as a player meets it: the scheduler starts the event at level 31, the icon shows, the
// screen opens on a tap, a stage is paid and won, a won level credits its tickets, and after the
// end the icon, the in-level counter and the level-win line are gone while the tickets stay.
TEST_F(MagicPairRunTest, ARunPlaysThroughFromTheSchedulersStartToItsEnd) {
    LayerMagicPair::endTime = -1;
    LevelDataManager::setLevel(31);
    // At this second the scheduler's rotation reaches the magic pair while a place is free.
    harness.setDateTime(2026, 3, 2, 10, 0, 0);
    // A bought piggy bank saves nothing, so the win popup comes at once.
    setStoredInt("piggy_buy", 1);
    ActivityManager::init();
    ASSERT_TRUE(ActivityManager::isRunning(kActivityMagicPair));
    EXPECT_EQ(LayerMagicPair::getLeftTime(), LayerMagicPair::kRunLength);
    EXPECT_EQ(LayerMagicPair::getTickets(), 30);

    // A won level brings the tiles' tickets.
    EXPECT_TRUE(winLevelWith(3, 4));
    EXPECT_TRUE(counterShown);
    EXPECT_EQ(LayerMagicPair::getTickets(), 37);

    // The daily reward and the home guides have been seen: nothing covers the home icons.
    LayerDailyReward::hasShow = true;
    for (const char* guide : {"level_quest", "merge_guide", "monthly_guide", "te_guide"}) {
        setStoredInt(guide, 1);
    }
    std::vector<int> build(LayerBuild::kConfigCount, 0);
    build.back() = 1;
    saveConfigs("build_config", build);
    // A sale that was shown already.
    storeEndTime("sales_endtime", nowSeconds() + 1000);
    setStoredInt("sales_canshow", 1);
    SceneHome::fromType = kEnterFromStart;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    // The won level's stars fly home first.
    harness.stepSeconds(5.0);
    auto* icon = home->getChildByName<MagicPairIcon>("MagicPairIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->getIconNode()->isVisible());
    EXPECT_TRUE(icon->getBadge()->isVisible());
    ASSERT_TRUE(harness.tap(icon->getIconNode()));
    harness.stepSeconds(0.5);
    const std::string name = getEncString(SceneHome::kMagicPairEntry);
    auto* screen = home->getChildByName<LayerMagicPair>(name);
    ASSERT_NE(screen, nullptr);

    // Stage 1 paid and won on the board.
    ASSERT_TRUE(harness.tap(screen->getPanel()->getChildByName("btn_play")));
    EXPECT_EQ(LayerMagicPair::getTickets(), 7);
    harness.stepSeconds(3.4);
    auto* board =
        home->getChildByName<LayerMagicPairGame>(getEncString(LayerMagicPair::kBoardNameEntry));
    ASSERT_NE(board, nullptr);
    harness.stepSeconds(0.6);
    clearBoard(harness, *board);
    harness.stepSeconds(3.4);
    harness.stepSeconds(2.0);
    screen = home->getChildByName<LayerMagicPair>(name);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(LayerMagicPair::getLevel(), 2);
    EXPECT_TRUE(screen->getPlayButton()->isEnabled());
    ASSERT_TRUE(harness.tap(screen->getPanel()->getChildByName("btn_close")));
    harness.stepSeconds(0.5);
    EXPECT_EQ(home->getChildByName(name), nullptr);
    EXPECT_FALSE(icon->getBadge()->isVisible()) << "7 tickets do not pay stage 2";

    // After the end nothing of the event shows, and the tickets stay.
    harness.advanceClock(LayerMagicPair::kRunLength);
    harness.stepSeconds(1.1);
    EXPECT_EQ(LayerMagicPair::getLeftTime(), -1);
    EXPECT_FALSE(icon->getIconNode()->isVisible());
    auto hud = LayerLevelHud::create();
    home->addChild(hud);
    EXPECT_FALSE(hud->getEventCounterNodes()[0]->isVisible());
    ItemMagicPairTicket::count = 5;
    auto win = LayerLevelWin::create();
    home->addChild(win);
    EXPECT_EQ(win->getChildByName("LayerMagicPairLevelWin"), nullptr);
    ItemMagicPairTicket::count = 0;
    EXPECT_EQ(LayerMagicPair::getTickets(), 7);
    EXPECT_TRUE(harness.missingResources().empty());
}

} // namespace
