#include "events/minigames/magicpair/LayerMagicPair.h"

#include "board/LayerLevelHud.h"
#include "board/LayerLevelWin.h"
#include "board/LayerMahjongBoard.h"
#include "board/NodeMahjongTile.h"
#include "engine/Director.h"
#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGamePackComplete.h"
#include "events/minigames/LayerMiniGameShop.h"
#include "events/minigames/MagicPairPlay.h"
#include "events/minigames/TicketLevelFixture.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/magicpair/LayerMagicPairGame.h"
#include "events/minigames/magicpair/LayerMagicPairQuit.h"
#include "events/minigames/magicpair/MagicPairIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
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

std::string boardName() {
    return getEncString(LayerMagicPair::kBoardNameEntry);
}

class MagicPairRunTest : public TicketLevelFixture {
protected:
    void TearDown() override { LayerMagicPair::endTime = -1; }
    bool winLevelWith(int first, int second) {
        const bool line = TicketLevelFixture::winLevelWith(kTicketMagicPair, first, second,
                                                           "LayerMagicPairLevelWin");
        counterShown = countersShown[0];
        return line;
    }
    bool counterShown = false;
};

// One run as a player meets it: the scheduler starts the event at level 31, the icon shows, the
// screen opens on a tap, a stage is paid and won, a won level credits its tickets, and after the
// end the icon, the in-level counter and the level-win line are gone while the tickets stay.
TEST_F(MagicPairRunTest, ARunPlaysThroughFromTheSchedulersStartToItsEnd) {
    LayerMagicPair::endTime = -1;
    installNativeCallbacks();
    auto policy = harness.java().policy();
    policy.autoCompletePurchases = true;
    harness.java().setPolicy(policy);
    LevelDataManager::setLevel(31);
    // At this second the scheduler's rotation reaches the magic pair while a place is free.
    harness.setDateTime(2026, 3, 2, 10, 0, 0);
    // A bought piggy bank saves nothing, so the win popup comes at once.
    setStoredInt("piggy_buy", 1);
    ActivityManager::init();
    ASSERT_TRUE(ActivityManager::isRunning(kActivityMagicPair));
    EXPECT_EQ(LayerMagicPair::getLeftTime(), LayerMagicPair::kRunLength);
    EXPECT_EQ(LayerMagicPair::getTickets(), 30);

    // Won levels bring the tiles' tickets.
    EXPECT_TRUE(winLevelWith(6, 6));
    EXPECT_TRUE(counterShown);
    EXPECT_EQ(LayerMagicPair::getTickets(), 42);
    EXPECT_TRUE(winLevelWith(6, 6));
    EXPECT_TRUE(winLevelWith(6, 6));
    EXPECT_EQ(LayerMagicPair::getTickets(), 66);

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

    // Stages 1 and 2 paid and won on the card board; stage 2's chest is paid once.
    const int coins = ItemCoins::getCoins();
    for (int stage = 1; stage <= 2; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ASSERT_TRUE(harness.tap(screen->getPanel()->getChildByName("btn_play")));
        harness.stepSeconds(3.4);
        auto* board = home->getChildByName<LayerMagicPairGame>(boardName());
        ASSERT_NE(board, nullptr);
        harness.stepSeconds(0.6);
        clearBoard(harness, *board);
        harness.stepSeconds(3.4);
        screen = home->getChildByName<LayerMagicPair>(name);
        ASSERT_NE(screen, nullptr);
        harness.stepSeconds(stage == 1 ? 2.0 : 8.5);
        EXPECT_EQ(LayerMagicPair::getLevel(), stage + 1);
        EXPECT_TRUE(screen->getPlayButton()->isEnabled());
    }
    EXPECT_EQ(LayerMagicPair::getTickets(), 4);
    harness.stepSeconds(2.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 3000);

    // A pack bought in the shop brings 75 tickets.
    ASSERT_TRUE(harness.tap(screen->getPanel()->getChildByName("btn_shop")));
    auto* shop = home->getChildByName<LayerMagicPairShop>("LayerMagicPairShop");
    ASSERT_NE(shop, nullptr);
    harness.stepSeconds(1.0);
    ASSERT_TRUE(harness.tap(shop->getRoot()->findPath({"panel", "packs", "Node1", "btn_buy"})));
    harness.stepSeconds(1.5);
    EXPECT_EQ(LayerMagicPair::getTickets(), 79);
    LayerMiniGamePackComplete* pack = nullptr;
    for (const auto& child : home->getChildren()) {
        pack = pack ? pack : dynamic_cast<LayerMiniGamePackComplete*>(child.get());
    }
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(harness.tap(pack->getRoot()->findPath({"panel", "btn_confirm"})));
    harness.stepSeconds(0.5);
    ASSERT_TRUE(harness.tap(shop->getRoot()->findPath({"panel", "btn_close"})));
    harness.stepSeconds(0.5);

    // Stage 3 quit, then lost: the stage stays and its tickets stay spent.
    auto quitThrough = [&](const char* button) {
        auto* board = home->getChildByName<LayerMagicPairGame>(boardName());
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(harness.tap(board->getRoot()->getChildByName(button)));
        auto* quit = home->getChildByName<LayerMagicPairQuit>("LayerMagicPairQuit");
        ASSERT_NE(quit, nullptr);
        harness.stepSeconds(0.5);
        ASSERT_TRUE(harness.tap(quit->getRoot()->findPath({"panel", "btn_quit"})));
        harness.stepSeconds(0.5);
        screen = home->getChildByName<LayerMagicPair>(name);
        ASSERT_NE(screen, nullptr);
    };
    ASSERT_TRUE(harness.tap(screen->getPanel()->getChildByName("btn_play")));
    harness.stepSeconds(4.0);
    quitThrough("btn_close");
    EXPECT_EQ(LayerMagicPair::getLevel(), 3);
    EXPECT_EQ(LayerMagicPair::getTickets(), 45);
    harness.stepSeconds(0.5);
    ASSERT_TRUE(harness.tap(screen->getPanel()->getChildByName("btn_play")));
    harness.stepSeconds(4.0);
    auto* board = home->getChildByName<LayerMagicPairGame>(boardName());
    ASSERT_NE(board, nullptr);
    const auto pairs = pairsOnBoard(*board);
    while (board->model().moves() > 0) {
        tapCard(harness, *board, pairs[0].first);
        tapCard(harness, *board, pairs[1].first);
        harness.stepSeconds(1.5);
    }
    ASSERT_TRUE(board->arePanelsShown());
    harness.stepSeconds(0.4);
    quitThrough("panel_give_up");
    EXPECT_EQ(LayerMagicPair::getLevel(), 3);
    EXPECT_FALSE(LayerMagicPair::isLevelFinished());
    EXPECT_EQ(LayerMagicPair::getTickets(), 11);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 3000 + 20000) << "the chest once, and the pack";
    ASSERT_TRUE(harness.tap(screen->getPanel()->getChildByName("btn_close")));
    harness.stepSeconds(0.5);
    EXPECT_EQ(home->getChildByName(name), nullptr);
    EXPECT_FALSE(icon->getBadge()->isVisible()) << "11 tickets do not pay stage 3";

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
    EXPECT_EQ(LayerMagicPair::getTickets(), 11);
    EXPECT_TRUE(harness.missingResources().empty());
}

} // namespace
