/*
 * Checks the star-climbing sale, whose whole progress is four stored numbers: tier, track, pending
 * stars and shown count. Won levels add pending stars; opening the sale moves them to the track,
 * raises the tier by one and then empties the track, and each of these steps is stored as it
 * happens. At the top tier the sequence stops playing and the pack can be bought, which sets all
 * four numbers back to zero. The rule tests check the plan and the parsing by table, the screen
 * tests step through the sequence by time, and the last test plays real levels up to the purchase.
 * Because progress is stored in steps, the order and the lengths of the waits matter.
 */
#include "events/offers/wheel/LayerMagicalSale.h"

#include "board/BoardFixture.h"
#include "board/LayerLevelWin.h"
#include "engine/Director.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/wheel/LayerMagicalSaleComplete.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneBase.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The value under this key is the four numbers joined by "*", such as "4*0*7*3". Most tests write
// it through saveConfigs and read it back with loadConfigs.
constexpr const char* kConfigKey = "magical_sale_config";

TEST(MagicalSaleRulesTest, AutoShowWantsThreeStarsAndTheShownCountAtTheTier) {
    struct Case {
        std::vector<int> configs; // tier, track, pending, shown
        bool shows;
    };
    // Track and pending stars count together, so 1 + 2 is enough. A track of -2 does not take from
    // 3 pending stars, or the sum of 1 would fail. Tier 2 with 1 shown stays closed and opens at 2
    // shown; a tier of 6 is met by 4 shown, as it counts as the top tier.
    const Case cases[] = {
        {{0, 0, 3, 0}, true}, {{0, 0, 2, 0}, false}, {{0, 1, 2, 0}, true},  {{0, 3, 0, 0}, true},
        {{0, 7, 0, 0}, true}, {{0, 9, 1, 0}, true},  {{0, -2, 3, 0}, true}, {{2, 0, 3, 1}, false},
        {{2, 0, 3, 2}, true}, {{6, 0, 3, 4}, true},  {{-1, 0, 3, 0}, true}, {{4, 0, 5, 3}, false},
    };
    for (const Case& c : cases) {
        GameHarness h;
        saveConfigs(kConfigKey, c.configs);
        EXPECT_EQ(LayerMagicalSale::shouldAutoShow(), c.shows)
            << c.configs[0] << " " << c.configs[1] << " " << c.configs[2] << " " << c.configs[3];
    }
}

TEST(MagicalSaleRulesTest, StarTrackMovesPendingStarsAndClimbsOneTier) {
    struct Case {
        const char* name;
        std::vector<int> configs;
        bool plays;
        bool moves;
        int track;
        int tier;
    };
    // A single pending star is enough to climb, and a climb is one tier however many stars there
    // are: 2 on the track and 5 pending give a track of 7 but only tier 3. With 3 already on the
    // track the pending stars are not moved, though having some is still what makes the sequence
    // play.
    const Case cases[] = {
        {"three pending on an empty track", {0, 0, 3, 0}, true, true, 3, 1},
        {"one pending still climbs", {1, 0, 1, 1}, true, true, 1, 2},
        {"stars over 3 ride along", {2, 2, 5, 2}, true, true, 7, 3},
        {"a full track takes no pending", {3, 3, 2, 3}, true, false, 3, 4},
        {"no pending: nothing", {1, 2, 0, 1}, false, false, 0, 0},
        {"top tier: nothing", {4, 0, 3, 4}, false, false, 0, 0},
        {"a negative tier climbs from 0", {-3, 0, 1, 0}, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        const MagicalStarTrack plan = planMagicalStarTrack(c.configs);
        EXPECT_EQ(plan.plays, c.plays) << c.name;
        // When nothing plays, the zeros in the table are only fillers and the rest of the plan is
        // not compared.
        if (!c.plays) {
            continue;
        }
        EXPECT_EQ(plan.movesPending, c.moves) << c.name;
        EXPECT_EQ(plan.track, c.track) << c.name;
        EXPECT_EQ(plan.tier, c.tier) << c.name;
        // Moving pending stars takes half a second more than a sequence that starts with the track
        // already full.
        EXPECT_NEAR(plan.seconds, c.moves ? 5.4333f : 4.9333f, 0.01f) << c.name;
    }
}

TEST(MagicalSaleRulesTest, ConfigOfOnePieceReadsAsZeros) {
    struct Case {
        const char* stored;
        std::vector<int> configs;
    };
    // A lone piece is dropped, not taken as the tier, so "3" gives tier 0. From two pieces on the
    // values are kept and the absent ones read as 0.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"3", {0, 0, 0, 0}},
        {"2*1", {2, 1, 0, 0}},
        {"4*0*7*3", {4, 0, 7, 3}},
    };
    for (const Case& c : cases) {
        GameHarness h;
        h.store().setString(kConfigKey, c.stored);
        EXPECT_EQ(LayerMagicalSale::loadConfigs(), c.configs) << c.stored;
    }
}

// --- the screen -----------------------------------------------------------------------------

GameHarness::Options noScene() {
    GameHarness::Options options;
    // The screen tests need a SceneBase, which runSaleScene puts up instead.
    options.runEmptyScene = false;
    return options;
}

engine::Node* panelOf(PopupBase* popup) {
    return popup->getRoot()->getChildByName("panel");
}

// Gives an empty string when the holder has no "Text" child of the right type, so such a case
// fails the comparison. The holder itself must exist.
std::string textOf(engine::Node* holder) {
    auto* text = dynamic_cast<engine::Text*>(holder->getChildByName("Text"));
    return text ? text->getString() : "";
}

std::shared_ptr<SceneBase> runSaleScene(GameHarness& h) {
    installNativeCallbacks();
    auto policy = h.java().policy();
    // Set before a sale opens, so that a tap on buy leads to a delivery with no further call from
    // the test.
    policy.autoCompletePurchases = true;
    h.java().setPolicy(policy);
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().runWithScene(scene);
    return scene;
}

std::shared_ptr<LayerMagicalSale> openSale(GameHarness& h, engine::Node* scene) {
    auto sale = std::make_shared<LayerMagicalSale>();
    scene->addChild(sale, 0, getEncString(2644));
    // Long enough to bring the layer up, yet short of the first stored step: a track of 0 still
    // reads "0/3" after it. Every later wait in the screen tests adds to these 0.05 s.
    h.stepSeconds(0.05);
    return sale;
}

TEST(MagicalSaleScreenTest, OpeningMovesTheStarsUnlocksATierAndEmptiesTheTrack) {
    GameHarness h(noScene());
    auto scene = runSaleScene(h);
    saveConfigs(kConfigKey, {0, 0, 3, 0});
    auto sale = openSale(h, scene.get());
    engine::Node* panel = panelOf(sale.get());
    EXPECT_EQ(textOf(panel->getChildByName("track_text")), "0/3");

    // The stored value changes in three steps. At 0.55 s the 3 pending stars are on the track, at
    // 1.05 s the tier is 1 with the track still full, and at 5.55 s, past the planned 5.43 s, the
    // track is 0.
    h.stepSeconds(0.5);
    EXPECT_EQ(LayerMagicalSale::loadConfigs(), (std::vector<int>{0, 3, 0, 0}));
    h.stepSeconds(0.5);
    EXPECT_EQ(LayerMagicalSale::loadConfigs(), (std::vector<int>{1, 3, 0, 0}));
    EXPECT_EQ(textOf(panel->getChildByName("track_text")), "3/3");
    EXPECT_FLOAT_EQ(panel->getChildByName<engine::LoadingBar>("track_bar")->getPercent(), 100.0f);
    h.stepSeconds(4.5);
    EXPECT_EQ(textOf(panel->getChildByName("percent")), "60%");
    EXPECT_EQ(LayerMagicalSale::loadConfigs(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(textOf(panel->getChildByName("track_text")), "0/3");
    EXPECT_TRUE(h.missingResources().empty());
}

TEST(MagicalSaleScreenTest, TheUnlockPlaysTheTierPanelItsParticleTheCelebrationAndThePercent) {
    GameHarness h(noScene());
    auto scene = runSaleScene(h);
    // The 1 star on the track and the 2 pending ones fill it exactly, so the bar has a visible way
    // to go, from a third to 100 percent.
    saveConfigs(kConfigKey, {1, 1, 2, 1});
    auto sale = openSale(h, scene.get());
    engine::Node* panel = panelOf(sale.get());
    EXPECT_EQ(textOf(panel->getChildByName("title")),
              CsvTextTable::getString("display_sales.csv", 20));
    engine::Node* first = panel->getChildByName("tier_unlocked1");
    engine::Node* second = panel->getChildByName("tier_unlocked2");
    EXPECT_TRUE(first->isVisible()) << "tier 1 stands unlocked";
    EXPECT_FALSE(second->isVisible());
    auto* bar = panel->getChildByName<engine::LoadingBar>("track_bar");
    // About 0.8 s after opening the slide is under way, so the bar must be strictly between its
    // two ends.
    h.stepSeconds(0.5 + 0.25);
    // The pending stars slide onto the track.
    EXPECT_GT(bar->getPercent(), 100.0f / 3.0f);
    EXPECT_LT(bar->getPercent(), 100.0f);
    h.stepSeconds(0.3);
    EXPECT_TRUE(second->isVisible()) << "the next tier unlocks";
    EXPECT_TRUE(second->getChildByName<engine::ParticleSystem>("particle")->isActive());
    // Tier 1 was unlocked before the sale opened, so only the newly unlocked panel plays its
    // particle.
    EXPECT_FALSE(first->getChildByName<engine::ParticleSystem>("particle")->isActive());
    EXPECT_EQ(sale->getChildByName("magical_sale_celebration"), nullptr);
    // Brings the total to about 4.43 s, where the celebration is up but the percent badge has not
    // started.
    h.stepSeconds(10.0 / 3.0);
    engine::Node* celebration = sale->getChildByName("magical_sale_celebration");
    ASSERT_NE(celebration, nullptr);
    EXPECT_EQ(celebration->getPosition(), (engine::Vec2{200.0f, 640.0f}));
    EXPECT_FLOAT_EQ(celebration->getScale(), 1.3f);
    h.stepSeconds(0.45);
    EXPECT_EQ(sale->getTimeline()->getStartFrame(), 50) << "the percent badge's frames";
    EXPECT_TRUE(panel->getChildByName("percent_badge")->isVisible());
    // The percent text is checked only now, about 5.08 s in, after the badge's frames have
    // started; the final particle must still wait until the next step.
    h.stepSeconds(0.2);
    EXPECT_EQ(textOf(panel->getChildByName("percent")), "120%");
    auto* final = panel->getChildByName<engine::ParticleSystem>("final_particle");
    EXPECT_FALSE(final->isActive());
    h.stepSeconds(0.55);
    EXPECT_TRUE(final->isActive());
    h.stepSeconds(1.0);
    EXPECT_EQ(sale->getChildByName("magical_sale_celebration"), nullptr);
    // The tier is stored and the track emptied, while the shown count stays at 1: the sequence
    // does not raise it.
    EXPECT_EQ(LayerMagicalSale::loadConfigs(), (std::vector<int>{2, 0, 0, 1}));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(panel->getChildByName("tier_unlocked3")->isVisible());
    EXPECT_TRUE(h.missingResources().empty());
}

TEST(MagicalSaleScreenTest, ACloseCutsTheSequenceAndKeepsWhatWasStored) {
    GameHarness h(noScene());
    auto scene = runSaleScene(h);
    saveConfigs(kConfigKey, {1, 1, 1, 1});
    auto sale = openSale(h, scene.get());
    int resumed = 0;
    engine::NotificationCenter::getInstance().addObserver(&resumed, "check_show_layer",
                                                          [&resumed] { ++resumed; });
    // At 0.65 s the stars have been stored on the track, 1 + 1 = 2, but the tier has not. The
    // close has to fall in this gap for the test to mean anything.
    h.stepSeconds(0.6);
    ASSERT_TRUE(h.tap(panelOf(sale.get())->getChildByName("btn_close")));
    // Longer than the whole sequence, so a step left running after the close would show up in the
    // stored numbers.
    h.stepSeconds(6.0);
    EXPECT_EQ(sale->getParent(), nullptr);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(LayerMagicalSale::loadConfigs(), (std::vector<int>{1, 2, 0, 1}))
        << "the stars stay on the track, the tier waits";
    // The callback writes to a local variable and is keyed by its address, so it must not outlive
    // this test.
    engine::NotificationCenter::getInstance().removeObserver(&resumed, "check_show_layer");
}

TEST(MagicalSaleScreenTest, TheTopTierPlaysNothingAndSellsThePackOnce) {
    GameHarness h(noScene());
    auto scene = runSaleScene(h);
    saveConfigs(kConfigKey, {3, 0, 0, 3});
    auto sale = openSale(h, scene.get());
    engine::Node* panel = panelOf(sale.get());
    auto* buy = dynamic_cast<engine::Widget*>(panel->getChildByName("btn_buy"));
    EXPECT_FALSE(buy->isEnabled());
    // The result of the tap is not checked; what counts is that no purchase message goes out.
    h.tap(buy);
    EXPECT_TRUE(h.messages().empty()) << "no buy below the top tier";
    // Clears the first sale away before another is opened in the same scene under the same name.
    sale->removeFromParent();

    // Three stars are pending, yet they must stay where they are, since tier 4 has nothing left to
    // unlock.
    saveConfigs(kConfigKey, {4, 0, 3, 4});
    sale = openSale(h, scene.get());
    panel = panelOf(sale.get());
    h.stepSeconds(6.0);
    EXPECT_EQ(LayerMagicalSale::loadConfigs(), (std::vector<int>{4, 0, 3, 4})) << "no sequence";
    EXPECT_TRUE(panel->getChildByName("top_tier")->isVisible());
    EXPECT_FALSE(panel->getChildByName("track_panel")->isVisible());
    EXPECT_TRUE(panel->getChildByName("Node4")->isVisible());
    EXPECT_EQ(textOf(panel->getChildByName("percent")), "210%");

    const int coins = ItemCoins::getCoins();
    const int rockets = ItemManager::getItemCount(GameItem::Rocket);
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_buy")));
    EXPECT_EQ(h.messages(), std::vector<int>{80});
    h.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 170000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), rockets + 3);
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(30)), 0);
    // The purchase clears everything, the 3 pending stars included. The sale is then below the top
    // tier again, so its buy button is disabled and the pack cannot be bought twice.
    EXPECT_EQ(LayerMagicalSale::loadConfigs(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(dynamic_cast<engine::Widget*>(panel->getChildByName("btn_buy"))->isEnabled());
    auto* done = scene->getChildByName<LayerMagicalSaleComplete>("LayerMagicalSaleComplete");
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(h.tap(panelOf(done)->getChildByName("btn_ok")));
    h.stepSeconds(0.5);
    EXPECT_EQ(scene->getChildByName("LayerMagicalSaleComplete"), nullptr);
}

// --- played through: stars of won levels climb the sale ----------------------------------------

class MagicalSaleRunTest : public BoardFixture {
protected:
    // Searches only the board's direct children and gives null until the win popup is there, which
    // is what winLevel waits for.
    LayerLevelWin* winOf(LayerMahjongBoard* board) const {
        for (const auto& child : board->getChildren()) {
            if (auto* win = dynamic_cast<LayerLevelWin*>(child.get())) {
                return win;
            }
        }
        return nullptr;
    }
    // A two-tile level won by two taps, until its win popup is up.
    void winLevel() {
        LayerMahjongBoard* board = startSaved(40, {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
        // Both tiles get the same face, so the two taps form a match that clears the board.
        setFaces(board, {7, 7});
        harness.tap(board->getTiles()[0].get());
        harness.tap(board->getTiles()[1].get());
        // Stops at the first frame that has the popup; the limit of 600 frames keeps a level that
        // is not won from looping forever.
        for (int frame = 0; frame < 600 && !winOf(board); ++frame) {
            harness.stepFrames(1);
        }
        // A failed ASSERT leaves only this helper, not the test that called it. The caller's own
        // check on the pending stars then ends the test.
        ASSERT_NE(winOf(board), nullptr);
        board->removeFromParent();
    }
};

TEST_F(MagicalSaleRunTest, WonLevelsClimbTheSaleToTheTopTierWhereItIsBought) {
    harness.store().setInt("piggy_guide", 1);
    LevelDataManager::setLevel(40);
    // This is static and so outlives a single test; it is cleared here so that init does not see
    // an end time left by an earlier one.
    LayerMagicalSale::endTime = -1;
    // At this second the scheduler's rotation tries the magical sale first.
    harness.setDateTime(2026, 3, 2, 10, 0, 10);
    // Must follow setDateTime, because the second on the clock decides which activity is tried
    // first.
    ActivityManager::init();
    ASSERT_TRUE(ActivityManager::isRunning(kActivityMagicalSale));
    ASSERT_GT(LayerMagicalSale::getLeftTime(), 0);
    installNativeCallbacks();
    auto policy = harness.java().policy();
    policy.autoCompletePurchases = true;
    harness.java().setPolicy(policy);

    // Each pass wins one level and opens the sale once, for one tier: the pass with tier 0 ends at
    // 1, and the last ends at the top tier.
    for (int tier = 0; tier < LayerMagicalSale::kTopTier; ++tier) {
        SCOPED_TRACE(tier);
        const int pending = LayerMagicalSale::getPendingStars();
        winLevel();
        ASSERT_GT(LayerMagicalSale::getPendingStars(), pending) << "the win's stars wait";
        auto sale = openSale(harness, harness.runningScene());
        // With the 0.05 s from openSale this makes 5.65 s, past the longer sequence of 5.43 s, so
        // the tier is stored and the track emptied before the close.
        harness.stepSeconds(5.6);
        EXPECT_EQ(LayerMagicalSale::loadConfigs()[0], tier + 1);
        EXPECT_EQ(LayerMagicalSale::getPendingStars(), 0);
        ASSERT_TRUE(harness.tap(panelOf(sale.get())->getChildByName("btn_close")));
        harness.stepSeconds(0.5);
    }
    // Bought where purchases are delivered.
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().replaceScene(scene);
    harness.stepSeconds(0.1);
    auto sale = openSale(harness, scene.get());
    const int coins = ItemCoins::getCoins();
    ASSERT_TRUE(harness.tap(panelOf(sale.get())->getChildByName("btn_buy")));
    // Only the last message is read, as the levels played before may have sent others.
    EXPECT_EQ(harness.messages().back(), 80);
    harness.stepSeconds(2.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 170000);
    EXPECT_EQ(LayerMagicalSale::loadConfigs()[0], 0);
}

} // namespace
