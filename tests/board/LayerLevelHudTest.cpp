/*
 * Checks what the level HUD shows: event counters, coins, tiles left, the settings button and the
 * combo meter. Most tests create the HUD alone with makeHud; the one on resumed coins goes through
 * a whole board loaded from saved text. Coins, ticket counts and event end times are static and
 * outlive any HUD, so SetUp and TearDown put them back. The level and the end times have to be set
 * before the HUD is created, since its first state depends on them.
 */
#include "board/LayerLevelHud.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"
#include "engine/Widgets.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerSetting.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class LayerLevelHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These statics belong to the process and not to the harness, so a new harness alone would
        // still leave the values of an earlier test.
        LayerPlayLevel::isSelect = {};
        LayerPlayLevel::videoFinalBooster = -1;
        LayerMahjongBoard::saveData.clear();
        LayerMahjongBoard::configs.clear();
        harness.store().setString("mahjong_config", "1*0*0*0*0*0*0*0*0");
        LayerLevelHud::coinsCount = 0;
        ItemQuest::tempCount = 0;
    }

    void TearDown() override {
        // Puts the end times back after each test, so that an event started here is not still
        // running for a later suite in the same process.
        LayerMagicPair::endTime = -1;
        LayerMonkeyRun::endTime = -1;
        LayerWishWheel::endTime = -1;
        LayerTreasureExpress::endTime = -1;
    }

    std::shared_ptr<LayerLevelHud> makeHud(int level) {
        // The level comes first because the new HUD depends on it: the combo meter, for one, is
        // hidden at level 9 and visible at level 10.
        LevelDataManager::setLevel(level);
        auto hud = LayerLevelHud::create();
        harness.runningScene()->addChild(hud);
        return hud;
    }

    // Writes a save of four free tiles and lets the board load it as a resumed level. The returned
    // pointer is not an owner: the scene keeps the board alive, so it must not be used once the
    // board is removed from its parent.
    LayerMahjongBoard* startSaved(int level, int coins) {
        LevelDataManager::setLevel(level);
        std::vector<BoardTile> records;
        for (int i = 0; i < 4; ++i) {
            records.push_back(boardTileOf({2.0f * static_cast<float>(i), 0.0f, 0.0f}));
        }
        harness.store().setString("mahjong_level_data", saveBoardText(level, coins, 0, records));
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(LayerMahjongBoard::loadSavedBoard());
        auto board = LayerMahjongBoard::create();
        harness.runningScene()->addChild(board);
        harness.stepSeconds(1.0);
        return board.get();
    }

    GameHarness harness;
};

TEST_F(LayerLevelHudTest, OnlyTheRunningEventsCountersStandInTheColumn) {
    struct Case {
        bool magicPair, monkeyRun, wishWheel, express;
        std::vector<float> ys; // magic pair, monkey run, merge, wish wheel, express; -1 hidden
    };
    // Visible counters close up from y = 160 in steps of 80, so a place depends on how many run
    // before it: express stands at 240 behind magic pair alone and at 400 with all four running.
    // Merge is started in no row and takes no place.
    const Case cases[] = {
        {true, false, false, true, {160, -1, -1, -1, 240}},
        {false, false, false, false, {-1, -1, -1, -1, -1}},
        {true, true, true, true, {160, 240, -1, 320, 400}},
    };
    for (const Case& c : cases) {
        const int now = nowSeconds();
        // An end time of 0 lies in the past, so that event is not running.
        LayerMagicPair::endTime = c.magicPair ? now + 1000 : 0;
        LayerMonkeyRun::endTime = c.monkeyRun ? now + 1000 : 0;
        LayerWishWheel::endTime = c.wishWheel ? now + 1000 : 0;
        LayerTreasureExpress::endTime = c.express ? now + 1000 : 0;
        auto hud = makeHud(12);
        const auto nodes = hud->getEventCounterNodes();
        // The nodes come in the same order as ys; there must be no more of them than the five
        // values listed in a row.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            ASSERT_NE(nodes[i], nullptr);
            EXPECT_EQ(nodes[i]->isVisible(), c.ys[i] >= 0) << i;
            if (c.ys[i] >= 0) {
                EXPECT_EQ(nodes[i]->getPosition(), (engine::Vec2{675.0f, c.ys[i]})) << i;
            }
        }
        hud->removeFromParent();
    }
}

TEST_F(LayerLevelHudTest, CountersStartEachLevelAtZeroAndShowWhatTheTilesBrought) {
    // The count is static, so creating a HUD has to clear it or the new level would begin with
    // nine tickets.
    ItemMagicPairTicket::count = 9; // left over from the last level
    LayerMagicPair::endTime = nowSeconds() + 1000;
    auto hud = makeHud(12);
    EXPECT_EQ(ItemMagicPairTicket::count, 0);
    auto* text = hud->getEventCounterNodes()[0]->getChildByName<engine::Text>("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "x0");
    hud->flyTickets(kTicketMagicPair, {100.0f, 100.0f}, 3);
    harness.stepSeconds(0.5);
    // The second flight starts while the first is still under way, so the total is already 5 when
    // the first one arrives.
    hud->flyTickets(kTicketMagicPair, {100.0f, 100.0f}, 2);
    // Counted at once; the text waits for each ticket's arrival and a third of a second more.
    EXPECT_EQ(hud->getTickets(kTicketMagicPair), 5);
    EXPECT_EQ(text->getString(), "x0");
    // 1.25 s after the first flight began: still too early for the text.
    harness.stepSeconds(0.75);
    EXPECT_EQ(text->getString(), "x0");
    // At 1.4 s the first flight has brought the text straight to x5 and not to x3, because it
    // shows the running total rather than what that flight carried.
    harness.stepSeconds(0.15);
    EXPECT_EQ(text->getString(), "x5");
    // By 2.0 s the second flight has had the same time to arrive, and its two tickets must not be
    // added a second time.
    harness.stepSeconds(0.6);
    EXPECT_EQ(text->getString(), "x5");
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(LayerLevelHudTest, CoinsAndTilesNeverShowLessThanZero) {
    auto hud = makeHud(12);
    ASSERT_NE(hud->getCoinsText(), nullptr);
    ASSERT_NE(hud->getTileCountText(), nullptr);
    EXPECT_EQ(hud->getCoinsText()->getString(), "0");
    hud->addCoins(1234);
    EXPECT_EQ(hud->getCoinsText()->getString(), "1,234");
    // 1234 - 5000 would be -3766; both the stored count and the text stop at 0.
    hud->addCoins(-5000);
    EXPECT_EQ(LayerLevelHud::coinsCount, 0);
    EXPECT_EQ(hud->getCoinsText()->getString(), "0");
    hud->setTileCount(-3);
    EXPECT_EQ(hud->getTileCountText()->getString(), "0");
    hud->setTileCount(88);
    EXPECT_EQ(hud->getTileCountText()->getString(), "88");
    // The star bar of the top bar is the one the level popups read.
    EXPECT_NE(ItemLevelStarProgress::getInstance(), nullptr);
}

TEST_F(LayerLevelHudTest, AResumedBoardShowsItsSavedCoinsAndANewOneZero) {
    LayerMahjongBoard* board = startSaved(12, 4321);
    EXPECT_EQ(board->getHud()->getCoinsText()->getString(), "4,321");
    EXPECT_EQ(board->getHud()->getTileCountText()->getString(), "4");
    board->removeFromParent();
    LevelDataManager::setLevel(13);
    // The stored text was written for level 12, so on level 13 the result of the load does not
    // matter here: the new board must start from zero although the last HUD showed 4,321.
    LayerMahjongBoard::loadSavedBoard();
    auto fresh = LayerMahjongBoard::create();
    harness.runningScene()->addChild(fresh);
    EXPECT_EQ(fresh->getHud()->getCoinsText()->getString(), "0");
}

TEST_F(LayerLevelHudTest, ALanguageChangeLeavesTheHudAsItIsAndItsObserverGoesWithIt) {
    auto& centre = engine::NotificationCenter::getInstance();
    // A baseline, so that the test does not depend on who else observes this notice.
    const std::size_t before = centre.observerCount("update_language");
    auto hud = makeHud(12);
    hud->addCoins(50);
    hud->setTileCount(12);
    EXPECT_EQ(centre.observerCount("update_language"), before + 1);
    centre.post("update_language");
    EXPECT_EQ(hud->getCoinsText()->getString(), "50");
    EXPECT_EQ(hud->getTileCountText()->getString(), "12");
    hud->removeFromParent();
    // The test's own pointer also keeps the HUD alive. Only when it is dropped too can the HUD be
    // destroyed and its observer go with it.
    hud.reset();
    EXPECT_EQ(centre.observerCount("update_language"), before);
    // An observer left behind would be called here on a destroyed HUD.
    centre.post("update_language");
}

TEST_F(LayerLevelHudTest, TheSettingsButtonOpensTheSettingsInTheLevel) {
    // The HUD gets a parent of its own, because the settings are expected to be added beside it,
    // under that parent and not directly under the scene.
    auto parent = engine::Node::create();
    harness.runningScene()->addChild(parent);
    LevelDataManager::setLevel(12);
    auto hud = LayerLevelHud::create();
    parent->addChild(hud);
    // Starts from the other value, so that the change to kInLevel can only come from the tap.
    LayerSetting::type = LayerSetting::kAtHome;
    engine::Node* button = hud->getRoot()->getChildByName(getEncString(71));
    ASSERT_NE(button, nullptr);
    harness.tap(button);
    EXPECT_EQ(LayerSetting::type, LayerSetting::kInLevel);
    EXPECT_NE(parent->getChildByName(LayerSetting::kNodeName), nullptr);
}

TEST_F(LayerLevelHudTest, TheComboMeterShowsFromLevelTenAndFollowsItsLevel) {
    for (int level : {9, 10}) {
        auto hud = makeHud(level);
        NodeComboMeter* meter = hud->getComboMeter();
        // The meter's node is reached as the parent of a level text; the null check lets the
        // ASSERT below report a missing text instead of crashing.
        engine::Node* node = meter->getLevelText(1) ? meter->getLevelText(1)->getParent() : nullptr;
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->isVisible(), level >= 10) << level;
        EXPECT_TRUE(meter->getLevelText(1)->isVisible());
        EXPECT_FALSE(meter->getLevelText(2)->isVisible());
        ASSERT_NE(meter->getBar(), nullptr);
        EXPECT_FLOAT_EQ(meter->getBar()->getPercentage(), 0.0f);
        // Hidden or not, it counts.
        EXPECT_EQ(meter->addMatch(), 1);
        // Time for the bar to move: the first match takes it from 0 to about 70 percent.
        harness.stepSeconds(0.25);
        EXPECT_NEAR(meter->getBar()->getPercentage(), 70.0f, 1.0f);
        EXPECT_EQ(meter->addMatch(), 2);
        EXPECT_EQ(meter->addMatch(), 3);
        // Two matches in a row raise the level from 1 to 3, and the display has to end on 3 with
        // the texts of 1 and 2 hidden.
        harness.stepSeconds(0.35);
        EXPECT_TRUE(meter->getLevelText(3)->isVisible());
        EXPECT_TRUE(meter->getLevelMark(3)->isVisible());
        EXPECT_FALSE(meter->getLevelText(2)->isVisible());
        EXPECT_FALSE(meter->getLevelText(1)->isVisible());
        harness.stepSeconds(6.0); // the 6 s drain of level 3 ran out
        EXPECT_EQ(meter->getLevel(), 1);
        // The level drops from 3 straight to 1, without stopping at 2. The number changes first
        // and the texts get a little longer to follow.
        harness.stepSeconds(0.4);
        EXPECT_TRUE(meter->getLevelText(1)->isVisible());
        EXPECT_FALSE(meter->getLevelText(3)->isVisible());
        hud->removeFromParent();
    }
}

} // namespace
