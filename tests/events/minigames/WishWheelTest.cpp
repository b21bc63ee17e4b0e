/*
 * Checks the wish wheel from its pure rules up to a whole run. The rule tests call drawSector,
 * packAmount and raisePot directly. The fixture tests open the wheel through its icon in a running
 * scene, then step time and compare two things that change at different moments: the stored
 * values, written when a spin starts, and the labels and buttons, which follow the animation. The
 * last test drives one run from the scheduler to its end, with won levels in between. State lives
 * in the key store and in static members, so each test sets what it needs before it opens the
 * wheel.
 */
#include "events/minigames/wishwheel/LayerWishWheel.h"

#include "board/LayerLevelWin.h"
#include "board/LayerMahjongBoard.h"
#include "board/NodeMahjongTile.h"
#include "engine/Director.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/TicketLevelFixture.h"
#include "events/minigames/wishwheel/ItemWishWheelTicket.h"
#include "events/minigames/wishwheel/LayerWishWheelComplete.h"
#include "events/minigames/wishwheel/LayerWishWheelLevelWin.h"
#include "events/minigames/wishwheel/WishWheelIcon.h"
#include "events/minigames/wishwheel/WishWheelRules.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneBase.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace wishwheel;

// The argument of drawSector is the number of spins already made in the cycle. High sectors open
// one after another: 100 from count 3, 120 from 5, 160 from 7 and 200 from 10. The draw at count
// 6, for example, may give 100 or 120 but not 160 or 200.
TEST(WishWheelRulesTest, EarlySpinsOfACycleNeverLandOnTheLockedSectors) {
    for (unsigned seed = 0; seed < 300; ++seed) {
        // Each seed starts a fresh sequence, so the seed printed by a failing check is enough to
        // repeat that cycle.
        std::srand(seed);
        for (int spin = 0; spin < 12; ++spin) {
            const int s = drawSector(spin);
            ASSERT_GE(s, 0);
            ASSERT_LT(s, kSectors);
            const int p = wheelPercent[static_cast<std::size_t>(s)];
            EXPECT_FALSE(spin < 3 && p == 100) << seed;
            EXPECT_FALSE(spin < 10 && p == 200) << seed;
            EXPECT_FALSE(spin < 5 && p == 120) << seed;
            EXPECT_FALSE(spin < 7 && p == 160) << seed;
        }
    }
    // Later spins reach every sector.
    std::srand(3);
    // Count 10 is the first at which none of the four limits above applies. The fixed seed keeps
    // the 400 draws the same from run to run on one C library, so this check does not fail by
    // chance.
    std::array<bool, kSectors> seen{};
    for (int i = 0; i < 400; ++i) {
        seen[static_cast<std::size_t>(drawSector(10))] = true;
    }
    for (bool s : seen) {
        EXPECT_TRUE(s);
    }
}

TEST(WishWheelRulesTest, PackAmountsByPot) {
    struct Case {
        int pot, coins, booster;
    };
    // Index 0 of a pack is the coins and indexes 1 to 4 are the boosters, which share one amount.
    // The steps are not proportional to the pot: 30 gives 23000 coins and 2 of each booster, while
    // 200 gives 54000 and 6.
    const Case cases[] = {{30, 23000, 2},  {50, 27000, 3},  {70, 30000, 3},  {90, 34000, 3},
                          {100, 36000, 4}, {120, 39000, 4}, {160, 46000, 5}, {200, 54000, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(packAmount(0, c.pot), c.coins) << c.pot;
        for (int i = 1; i < 5; ++i) {
            EXPECT_EQ(packAmount(i, c.pot), c.booster) << c.pot;
        }
    }
    // The pot keeps the higher of its old value and the drawn one. An equal draw leaves it as it
    // is, and 50 drawn on a pot of 90 does not lower it.
    EXPECT_EQ(raisePot(30, 30), 30);
    EXPECT_EQ(raisePot(90, 50), 90);
    EXPECT_EQ(raisePot(90, 120), 120);
}

class WishWheelTest : public ::testing::Test {
protected:
    // Gives each test a run with 50000 seconds left. The static end time is set to -1 first
    // because it outlives a test, and the new end is stored before reset is called. The purchase
    // policy lets a bought pack be delivered without a further step by the test.
    void SetUp() override {
        LayerWishWheel::endTime = -1;
        storeEndTime("wish_wheel_endtime", nowSeconds() + 50000);
        LayerWishWheel::reset();
        installNativeCallbacks();
        auto policy = h.java().policy();
        policy.autoCompletePurchases = true;
        h.java().setPolicy(policy);
        scene = SceneBase::createScene();
        engine::Director::getInstance().runWithScene(scene);
        h.stepSeconds(0.1);
    }
    // Both values are static and would carry over: a left tally would be credited by the next test
    // that shows a level win.
    void TearDown() override {
        LayerWishWheel::endTime = -1;
        ItemWishWheelTicket::count = 0;
    }
    static std::string wheelName() { return getEncString(LayerWishWheel::kNameEntry); }
    // Finds the wheel by the name under which it was added, and gives null when it is not open.
    // The scene owns the layer, so the pointer must not be used once the layer has been removed.
    LayerWishWheel* wheel() { return scene->getChildByName<LayerWishWheel>(wheelName()); }
    // Opens the wheel as a player does, by a tap on the bound icon. The icon is made once and used
    // again by later calls. Stored values must be set before this call, because the tests expect
    // the opened wheel to show them at once.
    LayerWishWheel* openWheel() {
        if (!icon) {
            iconNode = engine::Button::create();
            iconNode->setContentSize({120.0f, 120.0f});
            iconNode->setPosition({360.0f, 640.0f});
            scene->addChild(iconNode);
            icon = WishWheelIcon::create();
            icon->bindNode(iconNode.get(), scene.get());
        }
        EXPECT_TRUE(h.tap(iconNode.get()));
        h.stepSeconds(0.5);
        return wheel();
    }
    // A seed whose next draw after spinsBefore spins raises the pot (or, raise false, does not).
    static void seedFor(bool raise, int pot, int spinsBefore) {
        // Tries seeds in order until the draw falls on the wanted side of the pot, then seeds
        // again, since the trial draw has already used up numbers. The search has no bound, so the
        // wanted outcome must be possible for that pot and spin count. Nothing may draw a random
        // number between this call and the spin, and spinsBefore must equal the stored spin count.
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            const bool up = wheelPercent[static_cast<std::size_t>(drawSector(spinsBefore))] > pot;
            if (up == raise) {
                std::srand(seed);
                return;
            }
        }
    }
    bool enabled(engine::Widget* button) { return button && button->isEnabled(); }

    // Declared first and therefore destroyed last, so the harness outlives the scene and the icon
    // nodes below it.
    GameHarness h;
    std::shared_ptr<SceneBase> scene;
    std::shared_ptr<engine::Button> iconNode;
    std::shared_ptr<WishWheelIcon> icon;
};

TEST_F(WishWheelTest, ASpinAtOrBelowThePotCostsTenCountsAndBringsTheButtonsBackAt6Point5) {
    // With the pot at 200 no draw counts as a raise, so this test needs no seed. Of 23 tickets the
    // spin takes 10.
    setStoredInt("wwreward", 200);
    setStoredInt("wwt", 23);
    LayerWishWheel* w = openWheel();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->getWheel()->getRotation(), 90.0f) << "the pot's sector";
    EXPECT_EQ(w->getTicketsText()->getString(), "23/10");
    EXPECT_EQ(w->getPotText()->getString(), "200%");
    EXPECT_EQ(w->getPackLabel(0)->getString(), "x54,000");
    ASSERT_TRUE(h.tap(w->getSpinButton()));
    EXPECT_EQ(h.storedInt("wwt"), 13) << "paid when the spin starts";
    EXPECT_EQ(h.storedInt("ww_spin_times"), 1);
    EXPECT_EQ(h.storedInt("wwreward"), 200);
    EXPECT_FALSE(enabled(w->getSpinButton()));
    EXPECT_FALSE(enabled(w->getPackButton()));
    EXPECT_FALSE(enabled(w->getCloseButton()));
    // The steps add up from the tap: at 6.45 s the buttons are still off, at 6.55 s they are on,
    // at 7.85 s the label still reads 23/10 and at 8.05 s it reads 13/10. The label lags behind
    // the store, which has held 13 since the tap.
    h.stepSeconds(6.45);
    EXPECT_FALSE(enabled(w->getCloseButton()));
    h.stepSeconds(0.1);
    EXPECT_TRUE(enabled(w->getSpinButton()));
    EXPECT_TRUE(enabled(w->getCloseButton()));
    EXPECT_EQ(w->getTicketsText()->getString(), "23/10");
    h.stepSeconds(1.3);
    EXPECT_EQ(w->getTicketsText()->getString(), "23/10");
    h.stepSeconds(0.2);
    EXPECT_EQ(w->getTicketsText()->getString(), "13/10") << "shown at 7.93 s";
    EXPECT_EQ(w->getPotText()->getString(), "200%");
    // 4320 degrees are twelve full turns, and each sector adds 45. Sector 3 would end at 4455. The
    // 90 degrees at which the wheel stood before the spin are not added.
    EXPECT_FLOAT_EQ(w->getWheel()->getRotation(),
                    4320.0f + 45.0f * static_cast<float>(w->getDrawnSector()));
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(WishWheelTest, ASpinThatRaisesThePotKeepsTheButtonsUntil8Point33) {
    setStoredInt("wwt", 10);
    // With 20 spins made, none of the early limits holds back a sector. The seed is chosen after
    // the wheel has opened, so that opening cannot use up the numbers the spin is meant to draw.
    setStoredInt("ww_spin_times", 20);
    LayerWishWheel* w = openWheel();
    seedFor(true, 30, 20);
    ASSERT_TRUE(h.tap(w->getSpinButton()));
    const int percent = wheelPercent[static_cast<std::size_t>(w->getDrawnSector())];
    EXPECT_EQ(h.storedInt("wwreward"), percent) << "stored when the spin starts";
    EXPECT_EQ(h.storedInt("wwt"), 0);
    // At 6.6 s a spin that did not raise the pot would have its buttons back. Here the pointer
    // stands turned and the label still shows 30%. The new pot is on the label at 8.0 s, and the
    // buttons are back at 8.4 s.
    h.stepSeconds(6.6);
    EXPECT_FALSE(enabled(w->getCloseButton()));
    EXPECT_FLOAT_EQ(w->getPointer()->getRotation(), 90.0f);
    EXPECT_EQ(w->getPotText()->getString(), "30%");
    h.stepSeconds(1.4);
    EXPECT_EQ(w->getPotText()->getString(), std::to_string(percent) + "%");
    EXPECT_FALSE(enabled(w->getCloseButton()));
    h.stepSeconds(0.4);
    EXPECT_TRUE(enabled(w->getCloseButton()));
    EXPECT_TRUE(enabled(w->getPackButton()));
    EXPECT_FALSE(enabled(w->getSpinButton())) << "no tickets left";
    EXPECT_FALSE(w->getHighlight()->isVisible());
    EXPECT_FLOAT_EQ(w->getPointer()->getRotation(), 0.0f);
    // Opened again, the wheel stands on the pot's sector.
    w->removeFromParent();
    // A new layer gets nothing from the removed one, so its starting rotation shows that the pot
    // was read from the store.
    scene->addChild(std::make_shared<LayerWishWheel>(), 0, wheelName());
    h.stepFrames(1);
    EXPECT_FLOAT_EQ(wheel()->getWheel()->getRotation(), potRotation(percent));
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(WishWheelTest, TwoSpinsStarted6Point5SecondsApartCost20AndAClosedWheelHasPaid) {
    setStoredInt("wwreward", 200);
    setStoredInt("wwt", 30);
    LayerWishWheel* w = openWheel();
    ASSERT_TRUE(h.tap(w->getSpinButton()));
    // The second spin starts at 6.55 s, after the buttons return but before the first spin's lower
    // count reaches the label. Both must still be paid in full: 30 - 10 - 10 = 10. Closing 6.55 s
    // into the second spin likewise comes before its label update, and must neither drop the
    // payment nor repeat it.
    h.stepSeconds(6.55);
    ASSERT_TRUE(h.tap(w->getSpinButton()));
    EXPECT_EQ(h.storedInt("wwt"), 10);
    EXPECT_EQ(h.storedInt("ww_spin_times"), 2);
    h.stepSeconds(6.55);
    ASSERT_TRUE(h.tap(w->getCloseButton()));
    h.stepSeconds(1.0);
    EXPECT_EQ(wheel(), nullptr);
    EXPECT_EQ(h.storedInt("wwt"), 10) << "paid, and nothing more";
    EXPECT_EQ(h.storedInt("ww_spin_times"), 2);
}

TEST_F(WishWheelTest, WithFewerThanTenTicketsTheSpinButtonIsOff) {
    setStoredInt("wwt", 9);
    LayerWishWheel* w = openWheel();
    EXPECT_FALSE(enabled(w->getSpinButton()));
    // Called directly to get past the disabled button: spin itself must refuse when fewer than ten
    // tickets are stored.
    w->spin();
    EXPECT_EQ(h.storedInt("wwt"), 9);
    EXPECT_FALSE(icon->getBadge()->isVisible());
    // The icon's text label hides below one spin in every language.
    for (const int language : {0, 1, 7}) {
        setLanguageIndex(language);
        setStoredInt("wwt", 9);
        icon->refreshView();
        EXPECT_FALSE(icon->getTextLabel()->isVisible()) << language;
        EXPECT_EQ(icon->getPictureLabel()->isVisible(), language == 0);
        setStoredInt("wwt", 10);
        icon->refreshView();
        EXPECT_EQ(icon->getTextLabel()->isVisible(), language != 0) << language;
        EXPECT_TRUE(icon->getBadge()->isVisible());
    }
    // Puts the language back, so that the loop's last choice, 7, does not stay set after this
    // test.
    setLanguageIndex(0);
}

TEST_F(WishWheelTest, ADeliveredPackPaysTheOldPotAndStartsANewCycleInTheOpenWheel) {
    setStoredInt("wwreward", 120);
    setStoredInt("wwt", 40);
    setStoredInt("ww_spin_times", 6);
    LayerWishWheel* w = openWheel();
    const int coins = ItemCoins::getCoins();
    const int hints = ItemManager::getItemCount(GameItem(2));
    ASSERT_TRUE(h.tap(w->getPackButton()));
    EXPECT_EQ(h.messages().back(), 81);
    h.stepSeconds(1.1);
    auto* done = scene->getChildByName<LayerWishWheelComplete>("LayerWishWheelComplete");
    ASSERT_NE(done, nullptr);
    // The amounts belong to the pot of 120 that stood at the purchase. If the cycle were reset
    // before the payment, they would be those of pot 30: 23000 coins and 2 of each booster.
    EXPECT_EQ(done->getPaid(), (std::array<int, 5>{39000, 4, 4, 4, 4}));
    EXPECT_EQ(ItemCoins::getCoins(), coins + 39000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem(2)), hints + 4);
    // A new cycle sets the tickets to 10 and does not add to them: the 40 held before are
    // replaced. The wheel opened before the purchase must show the new values without being opened
    // again.
    EXPECT_EQ(h.storedInt("wwt"), 10);
    EXPECT_EQ(h.storedInt("wwreward"), 30);
    EXPECT_EQ(h.storedInt("ww_spin_times"), 0);
    EXPECT_EQ(w->getPotText()->getString(), "30%");
    EXPECT_EQ(w->getTicketsText()->getString(), "10/10");
    EXPECT_EQ(done->getRoot()->findPath({"panel", "label0"})->getName(), "label0");
    ASSERT_TRUE(h.tap(done->getRoot()->findPath({"panel", "btn_close"})));
    h.stepSeconds(0.5);
    EXPECT_EQ(scene->getChildByName("LayerWishWheelComplete"), nullptr);
    // Closing the first popup brings up a second one. Closing that must not pay the pack again,
    // which the unchanged coin count confirms.
    auto* keep = scene->getChildByName<LayerWishWheelKeepSpining>("LayerWishWheelKeepSpining");
    ASSERT_NE(keep, nullptr);
    ASSERT_TRUE(h.tap(keep->getRoot()->findPath({"panel", "btn_close"})));
    h.stepSeconds(0.5);
    EXPECT_EQ(scene->getChildByName("LayerWishWheelKeepSpining"), nullptr);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 39000);
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(WishWheelTest, TheLevelWinLineAcrossAMultipleOfTenAndWithNoTickets) {
    LevelDataManager::setLevel(40);
    struct Case {
        int before, tally, after;
        float oldPercent, newPercent;
        const char* finalText;
        bool badge;
    };
    // The bar shows the tickets left over after whole tens, while the badge depends on the full
    // count. 7 + 5 = 12 moves the bar from 70 to 20 percent with the text 2/10, and the badge
    // shows because 12 pays for a spin. 13 + 4 = 17 has its badge for the same reason.
    const Case cases[] = {{7, 5, 12, 70.0f, 20.0f, "2/10", true},
                          {3, 0, 3, 30.0f, 30.0f, "3/10", false},
                          {13, 4, 17, 30.0f, 70.0f, "7/10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.tally));
        setStoredInt("wwt", c.before);
        ItemWishWheelTicket::count = c.tally;
        auto win = LayerLevelWin::create();
        scene->addChild(win);
        auto* widget = win->getChildByName<LayerWishWheelLevelWin>("LayerWishWheelLevelWin");
        ASSERT_NE(widget, nullptr);
        // The tally is credited as soon as the win layer is in the scene, before the bar moves.
        // The bar holds its old value for at least 0.75 s and has arrived by 1.95 s. The marker
        // runs along a width of 222, so 20 percent puts it at 44.4.
        EXPECT_EQ(h.storedInt("wwt"), c.after);
        EXPECT_FLOAT_EQ(widget->getOldPercent(), c.oldPercent);
        EXPECT_FLOAT_EQ(widget->getNewPercent(), c.newPercent);
        EXPECT_FLOAT_EQ(widget->getBar()->getPercent(), c.oldPercent);
        h.stepSeconds(0.75);
        EXPECT_FLOAT_EQ(widget->getBar()->getPercent(), c.oldPercent);
        h.stepSeconds(1.2);
        EXPECT_NEAR(widget->getBar()->getPercent(), c.newPercent, 0.01f);
        EXPECT_NEAR(widget->getMarker()->getPositionX(), c.newPercent / 100.0f * 222.0f, 0.01f);
        EXPECT_EQ(widget->getProgressText()->getString(), c.finalText);
        EXPECT_EQ(widget->getBadge()->isVisible(), c.badge);
        win->removeFromParent();
    }
    EXPECT_TRUE(h.missingResources().empty());
}

// One run as a player meets it: the scheduler starts the wheel at level 31, the icon's badge
// shows one spin, a spin raises the pot, the pack is bought and delivered into the open wheel,
// won levels credit their tickets; after the end the icon hides although tickets stay, and no
// line is added to the level-win column.
class WishWheelRunTest : public TicketLevelFixture {
protected:
    void TearDown() override { LayerWishWheel::endTime = -1; }
    // Hides the longer method of the same name in the base class, which is why the call inside has
    // to be qualified.
    bool winLevelWith(int first, int second) {
        return TicketLevelFixture::winLevelWith(kTicketWishWheel, first, second,
                                                "LayerWishWheelLevelWin");
    }
};

TEST_F(WishWheelRunTest, ARunPlaysThroughFromTheSchedulersStartToItsEnd) {
    installNativeCallbacks();
    auto policy = harness.java().policy();
    policy.autoCompletePurchases = true;
    harness.java().setPolicy(policy);
    LayerWishWheel::endTime = -1;
    LevelDataManager::setLevel(31);
    setStoredInt("piggy_buy", 1);
    // At this second the scheduler's rotation reaches the wish wheel while a place is free.
    harness.setDateTime(2026, 3, 2, 10, 0, 5);
    ActivityManager::init();
    ASSERT_TRUE(ActivityManager::isRunning(kActivityWishWheel));
    // A run starts with ten tickets, exactly one spin, hence the 1 on the badge below. The win
    // then adds 6 + 6 for a total of 22, which is two whole spins.
    EXPECT_EQ(LayerWishWheel::getTickets(), 10);

    auto iconNode = engine::Button::create();
    iconNode->setContentSize({120.0f, 120.0f});
    iconNode->setPosition({360.0f, 640.0f});
    harness.runningScene()->addChild(iconNode);
    auto icon = WishWheelIcon::create();
    icon->bindNode(iconNode.get(), harness.runningScene());
    EXPECT_TRUE(iconNode->isVisible());
    ASSERT_TRUE(icon->getBadge()->isVisible());
    EXPECT_EQ(icon->getBadge()->getChildByName<engine::Text>("Text")->getString(), "1");
    EXPECT_TRUE(icon->getTimeline()->isLooping());

    // A won level brings the tiles' tickets.
    EXPECT_TRUE(winLevelWith(6, 6));
    EXPECT_EQ(LayerWishWheel::getTickets(), 22);
    // Nothing here calls refreshView, so the icon gets a little over a second to pick up the new
    // count by itself.
    harness.stepSeconds(1.1);
    EXPECT_EQ(icon->getBadge()->getChildByName<engine::Text>("Text")->getString(), "2");

    // A spin raises the pot; the pack is bought and delivered into the open wheel.
    iconNode->removeFromParent();
    icon->removeFromParent();
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().replaceScene(scene, 0.0f);
    harness.stepSeconds(0.1);
    scene->addChild(iconNode);
    icon = WishWheelIcon::create();
    icon->bindNode(iconNode.get(), scene.get());
    ASSERT_TRUE(harness.tap(iconNode.get()));
    harness.stepSeconds(0.5);
    auto* w = scene->getChildByName<LayerWishWheel>(getEncString(LayerWishWheel::kNameEntry));
    ASSERT_NE(w, nullptr);
    // A draw the first spin of a cycle can make above 30 %.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (wheelPercent[static_cast<std::size_t>(drawSector(0))] > 30) {
            std::srand(seed);
            break;
        }
    }
    ASSERT_TRUE(harness.tap(w->getSpinButton()));
    // Waits past the 8.33 s of a raising spin, because the pack button is off until then.
    harness.stepSeconds(8.5);
    const int pot = LayerWishWheel::getPot();
    EXPECT_GT(pot, 30);
    EXPECT_EQ(w->getPotText()->getString(), std::to_string(pot) + "%");
    EXPECT_EQ(LayerWishWheel::getTickets(), 12);
    const int coins = ItemCoins::getCoins();
    ASSERT_TRUE(harness.tap(w->getPackButton()));
    harness.stepSeconds(1.1);
    EXPECT_EQ(ItemCoins::getCoins(), coins + packAmount(0, pot));
    EXPECT_EQ(w->getPotText()->getString(), "30%");
    EXPECT_EQ(LayerWishWheel::getTickets(), 10);

    // After the end.
    harness.advanceClock(LayerWishWheel::kRunLength);
    EXPECT_EQ(LayerWishWheel::getLeftTime(), -1);
    ItemWishWheelTicket::count = 6;
    auto win = LayerLevelWin::create();
    scene->addChild(win);
    EXPECT_EQ(win->getChildByName("LayerWishWheelLevelWin"), nullptr);
    EXPECT_EQ(LayerWishWheel::getTickets(), 10);
    ItemWishWheelTicket::count = 0;
    harness.stepSeconds(1.1);
    EXPECT_FALSE(iconNode->isVisible()) << "10 tickets stored, the run over";
    EXPECT_TRUE(harness.missingResources().empty());
}

} // namespace
