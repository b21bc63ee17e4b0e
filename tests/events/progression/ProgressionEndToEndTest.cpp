#include "board/BoardFixture.h"
#include "board/LayerLevelWin.h"
#include "engine/Director.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/progression/farmpass/LayerClaimFarmPass.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "events/progression/farmpass/LayerFarmPassBought.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/shell/NodeShellTickets.h"
#include "events/progression/tournament/LayerTournamentIntro.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/HomeArrivalSupport.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneHome.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace home_arrival;

class ProgressionEndToEndTest : public BoardFixture {
protected:
    std::shared_ptr<SceneHome> arriveHome() {
        SceneHome::fromType = kEnterFromLevelWon;
        auto home = SceneHome::createScene();
        engine::Director::getInstance().replaceScene(home);
        harness.stepSeconds(0.1);
        // The won stars fly to the villa counter under the home guard; then the queue runs.
        for (int frame = 0; frame < 600 && home->getChildByName("home_guard"); ++frame) {
            harness.stepFrames(1);
        }
        harness.stepSeconds(0.6);
        return home;
    }
    void expectNothingMissing() {
        for (const std::string& missing : harness.missingResources()) {
            ADD_FAILURE() << "missing " << missing;
        }
    }
};

TEST_F(ProgressionEndToEndTest, FourEventsFillTheColumnShellFirstAndTheQueueOpensThreeScreens) {
    quietHome(harness, 40);
    harness.store().setInt("piggy_guide", 1);
    const int now = nowSeconds();
    // Only the four events of the test run: the tournament, the shell floors one ticket short of a
    // free run, the jackpot (nothing for its screen to show) and a fresh magic pair.
    for (const char* key : {"wish_wheel_endtime", "treasure_express_endtime", "jigsaw_endtime",
                            "magical_sale_endtime"}) {
        storeEndTime(key, 0);
    }
    storeEndTime("tournament_endtime", now + 100000);
    setStoredInt("tournament_showed", 0);
    storeEndTime("shell_endTime", now + LayerShellEvent::kRunLength);
    setStoredInt("shell_ticket", 9);
    storeEndTime("jackpot_endTime", now + 100000);
    setStoredInt("dropFreeCount", 0);
    storeEndTime("magicpair_run_endtime", now + LayerMagicPair::kRunLength);

    LayerLevelWin* win = winTwoTileLevel(40);
    ASSERT_NE(win, nullptr);
    harness.stepSeconds(1.0);
    engine::Node* shellBar = win->getChildByName("NodeShellTickets");
    engine::Node* magicPair = win->getChildByName("LayerMagicPairLevelWin");
    ASSERT_NE(shellBar, nullptr);
    ASSERT_NE(magicPair, nullptr);
    EXPECT_EQ(shellBar->getPosition(), LayerLevelWin::eventPanelPosition(0));
    EXPECT_EQ(magicPair->getPosition(), LayerLevelWin::eventPanelPosition(1));
    EXPECT_EQ(harness.storedInt("shell_ticket"), 10);
    const int stars = harness.storedInt("tournament_user_star");
    EXPECT_GT(stars, 0);
    harness.stepSeconds(3.0);
    EXPECT_EQ(harness.storedInt("shell_ticket"), 10) << "once";
    EXPECT_EQ(harness.storedInt("tournament_user_star"), stars) << "once";
    win->getParent()->removeFromParent();

    // Home: one screen per pass, each close resuming the queue, three at most.
    std::shared_ptr<SceneHome> home = arriveHome();
    ASSERT_NE(dynamic_cast<LayerTournamentIntro*>(topScreen(*home)), nullptr);
    ASSERT_TRUE(closeTopScreen(harness, *home));
    ASSERT_NE(dynamic_cast<LayerShellEvent*>(topScreen(*home)), nullptr);
    ASSERT_TRUE(closeTopScreen(harness, *home));
    ASSERT_NE(dynamic_cast<LayerMagicPair*>(topScreen(*home)), nullptr);
    ASSERT_TRUE(closeTopScreen(harness, *home));
    EXPECT_EQ(SceneHome::showLayerTimes, 3);
    EXPECT_FALSE(home->isArrivalQueueActive());
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
    expectNothingMissing();
}

// A pass played through: won levels from 36 reach steps, claims pay once, the VIP track is bought
// and delivered, and passing level 200 leads through the end-of-pass popup to pass 1.
TEST_F(ProgressionEndToEndTest, AFarmPassPlayedThroughToTheNextPass) {
    quietHome(harness, 36);
    harness.store().setInt("piggy_guide", 1);
    storeEndTime("piggy_endtime", 0);
    installNativeCallbacks();
    for (int level = 36; level < 51; ++level) {
        LayerLevelWin* win = winTwoTileLevel(level);
        ASSERT_NE(win, nullptr);
        win->getParent()->removeFromParent();
    }
    LevelDataManager::setLevel(51);
    EXPECT_EQ(LayerFarmPass::currentStep(), 5);
    EXPECT_EQ(LayerFarmPass::getClaimableCount(), 3);

    std::shared_ptr<SceneHome> home = arriveHome();
    while (topScreen(*home)) {
        ASSERT_TRUE(closeTopScreen(harness, *home));
    }
    home->removeChildByName("LayerPlayLevel");
    SceneHome::requestLayer(kLayerFarmPass);
    auto* pass = dynamic_cast<LayerFarmPass*>(home->getChildByName("LayerFarmPass"));
    ASSERT_NE(pass, nullptr);
    harness.stepSeconds(0.5);
    const int lightnings = ItemManager::getItemCount(GameItem::Lightning);
    ASSERT_TRUE(harness.tap(pass->getClaimButton()));
    harness.tap(pass->getClaimButton());
    harness.stepSeconds(3.0);
    // Steps 1, 3 and 5: a lightning, hint tiles and bucket tiles.
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), lightnings + 1) << "once";

    // The VIP track, bought from the pass popup and delivered on the home scene.
    auto policy = harness.java().policy();
    policy.autoCompletePurchases = true;
    harness.java().setPolicy(policy);
    engine::Node* unlock = pass->getRoot()->getChildByName("panel")->getChildByName("btn_buy");
    ASSERT_TRUE(harness.tap(unlock));
    EXPECT_EQ(harness.messages().back(), 79);
    harness.stepSeconds(1.1);
    auto* bought = dynamic_cast<LayerFarmPassBought*>(topScreen(*home));
    ASSERT_NE(bought, nullptr);
    ASSERT_TRUE(closeTopScreen(harness, *home));
    EXPECT_EQ(LayerFarmPass::getClaimableCount(), 5);
    ASSERT_TRUE(harness.tap(pass->getClaimButton()));
    harness.stepSeconds(3.0);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), lightnings + 2);
    EXPECT_EQ(LayerFarmPass::getClaimableCount(), 0);
    ASSERT_TRUE(closeTopScreen(harness, *home));

    // Past level 200: the end-of-pass popup, then the pass popup, whose close starts pass 1.
    for (int level = 199; level < 201; ++level) {
        LevelDataManager::setLevel(level);
        engine::Director::getInstance().replaceScene(engine::Scene::create());
        harness.stepSeconds(0.1);
        LayerLevelWin* win = winTwoTileLevel(level);
        ASSERT_NE(win, nullptr);
        win->getParent()->removeFromParent();
    }
    LevelDataManager::setLevel(201);
    home = arriveHome();
    // The won levels' stars bring the other events' screens first.
    for (int i = 0; i < 3 && topScreen(*home) && !named(*home, "LayerClaimFarmPass"); ++i) {
        ASSERT_TRUE(closeTopScreen(harness, *home));
    }
    ASSERT_TRUE(named(*home, "LayerClaimFarmPass"));
    ASSERT_TRUE(closeTopScreen(harness, *home));
    ASSERT_TRUE(named(*home, "LayerFarmPass"));
    ASSERT_TRUE(closeTopScreen(harness, *home));
    EXPECT_EQ(harness.storedInt("flower_show_index"), 1);
    EXPECT_FALSE(LayerFarmPass::isVip()) << "the new pass needs its own purchase";
    EXPECT_FALSE(LayerFarmPass::isPassComplete());
    expectNothingMissing();
}

} // namespace
