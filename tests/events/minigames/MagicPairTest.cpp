/*
 * Drives the magic pair event through the game harness, from its ticket arithmetic to the
 * counters, popups and home icon that show it. The rule tests write tickets, stage and show time
 * straight into the store and check what LayerMagicPair's static functions compute from them. The
 * screen tests build a layer, step the harness through its animation, tap buttons and look at
 * nodes and stored values. Both kinds share static state such as endTime, which outlives a test
 * and has to be put back. Steps placed around an assertion bracket the moment of a change, so a
 * new animation length can break them.
 */
#include "events/minigames/magicpair/LayerMagicPair.h"

#include "board/LayerLevelHud.h"
#include "board/LayerLevelWin.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGamePackComplete.h"
#include "events/minigames/LayerMiniGameShop.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/magicpair/LayerMagicPairAllDone.h"
#include "events/minigames/magicpair/LayerMagicPairHelp.h"
#include "events/minigames/magicpair/LayerMagicPairLevelWin.h"
#include "events/minigames/magicpair/MagicPairIcon.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneBase.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using G = GameItem;

// Googletest builds a new fixture, and with it a new harness, for each TEST_F, but static members
// of the game classes live on from one test to the next.
class MagicPairTest : public ::testing::Test {
protected:
    // An end time of -1 means not loaded, so the next question about the run reads the store
    // again. A real end time left here would pass this test's run on to the next one. Pack type 0
    // stands for the magic pair.
    void TearDown() override {
        LayerMagicPair::endTime = -1;
        LayerWishWheel::endTime = -1;
        LayerMonkeyRun::endTime = -1;
        LayerMiniGamePackComplete::type = 0;
    }

    GameHarness harness;
};

// --- rules ------------------------------------------------------------------------------------

TEST_F(MagicPairTest, PlayableLevelsWalkThePathAndWholeCycles) {
    // The eight stages cost 282 tickets together, the first four 30, 32, 34 and 36. With 100
    // tickets at stage 1, three stages take 96, so 4 are left and the next one costs 36. At stage
    // 7, two stages at 38 take 76, and the path wraps to stage 1 with 24 left and a next cost of
    // 30.
    struct Case {
        int tickets, stage;
        float count, left, nextCost;
    };
    const Case cases[] = {
        {30, 1, 1, 0, 32},
        {100, 1, 3, 4, 36},
        {100, 7, 2, 24, 30},
        {29, 1, 0, 29, 30},
        {-40, 1, 0, 0, 30},          // a negative balance reads as 0
        {282 * 2 + 5, 1, 16, 5, 30}, // two whole cycles
        {40, 9, 1, 10, 32},          // beyond stage 8 the cycle starts again at stage 1
        {INT_MAX, 1, 8.0f * (INT_MAX / 282) + 2, 5, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tickets) + " at stage " + std::to_string(c.stage));
        setStoredInt("magicpair_run_ticket", c.tickets);
        setStoredInt("magicpair_level", c.stage);
        const MagicPairPlayable got = LayerMagicPair::getPlayableLevels();
        // The INT_MAX row is 7615190 whole cycles with 67 tickets over; stages 1 and 2 take 62 of
        // them, which leaves 5 towards a cost of 34. Its count, near 61 million, is too large for
        // a float to hold every integer, so the comparison has to allow a few units in the last
        // place.
        EXPECT_FLOAT_EQ(got.count, c.count);
        EXPECT_FLOAT_EQ(got.left, c.left);
        EXPECT_FLOAT_EQ(got.nextCost, c.nextCost);
    }
}

TEST_F(MagicPairTest, TicketsStartAt30AndANegativeStoreCountsAsZero) {
    // Nothing is stored yet, so this is the starting balance. It equals the cost of stage 1, which
    // lets a new player play at once.
    EXPECT_EQ(LayerMagicPair::getTickets(), 30);
    EXPECT_TRUE(LayerMagicPair::hasEnoughTickets());
    struct Case {
        int stored, added, after;
    };
    // A negative stored balance is raised to 0 before the addition, so -7 plus 12 gives 12 and not
    // 5. The result is held between 0 and INT_MAX: 20 minus 50 ends at 0, and INT_MAX - 1 plus 10
    // stops at INT_MAX instead of overflowing.
    const Case cases[] = {
        {10, 5, 15}, {-7, 12, 12}, {-7, 0, 0}, {20, -50, 0}, {INT_MAX - 1, 10, INT_MAX},
    };
    for (const Case& c : cases) {
        setStoredInt("magicpair_run_ticket", c.stored);
        LayerMagicPair::addTickets(c.added);
        EXPECT_EQ(harness.storedInt("magicpair_run_ticket"), c.after) << c.stored << c.added;
    }
    setStoredInt("magicpair_run_ticket", -3);
    EXPECT_EQ(LayerMagicPair::getTickets(), 0);
    struct CostCase {
        int stage, cost;
    };
    // Stages 9, 0 and -2 cost 38, the same as stage 8. getPlayableLevels differs here: it takes
    // stage 9 as stage 1, with its cost of 30.
    for (const CostCase& c : {CostCase{1, 30}, {4, 36}, {8, 38}, {9, 38}, {0, 38}, {-2, 38}}) {
        setStoredInt("magicpair_level", c.stage);
        EXPECT_EQ(LayerMagicPair::getLevelCost(), c.cost) << c.stage;
    }
}

// The screen may open by itself during the first 15 seconds of a run, tickets or not, and later
// when the balance covers the current stage. In both situations more than 900 s must have passed
// since the last show, so a run that is 10 s old but was shown 10 s ago stays closed.
TEST_F(MagicPairTest, AutoShowWindow) {
    const int run = LayerMagicPair::kRunLength;
    struct Case {
        const char* name;
        int secondsIn;
        int tickets;
        int lastShownAgo; // 0: never shown
        bool shows;
    };
    const Case cases[] = {
        {"second 14 without tickets", 14, 0, 0, true},
        {"second 15 without tickets", 15, 0, 0, false},
        {"second 15 with the stage's tickets", 15, 30, 0, true},
        {"900 s after the last show", 5000, 30, 900, false},
        {"901 s after the last show", 5000, 30, 901, true},
        {"a fresh run shown 10 s ago", 10, 0, 10, false},
    };
    for (const Case& c : cases) {
        const int now = nowSeconds();
        // The run's age is set through its end: now + run - 14 means that 14 s have gone by. 30
        // tickets at stage 1 are just enough to pay, so the two rows at second 15 differ in
        // nothing but the ability to play.
        LayerMagicPair::endTime = now + run - c.secondsIn;
        setStoredInt("magicpair_run_ticket", c.tickets);
        setStoredInt("magicpair_level", 1);
        setStoredInt("magicpair_run_showtime", c.lastShownAgo ? now - c.lastShownAgo : 0);
        EXPECT_EQ(LayerMagicPair::shouldAutoShow(), c.shows) << c.name;
    }
    LayerMagicPair::endTime = nowSeconds(); // over
    EXPECT_FALSE(LayerMagicPair::shouldAutoShow());
    // The show time is written even though the run is over: markShown records the current second
    // without asking whether the event is on.
    LayerMagicPair::markShown();
    EXPECT_EQ(harness.storedInt("magicpair_run_showtime"), nowSeconds());
}

// --- in-level counters ------------------------------------------------------------------------

TEST_F(MagicPairTest, HudWithOnlyTheMagicPairRunningShowsItsCounterFirst) {
    LayerMagicPair::endTime = nowSeconds() + 1000;
    // The other two events get 0, an end long past, and not -1, which would send them to the store
    // for an end time. With both off, the magic pair's counter takes the first slot.
    LayerWishWheel::endTime = 0;
    LayerMonkeyRun::endTime = 0;
    LevelDataManager::setLevel(40);
    auto hud = LayerLevelHud::create();
    harness.runningScene()->addChild(hud);
    const auto nodes = hud->getEventCounterNodes();
    ASSERT_NE(nodes[0], nullptr);
    EXPECT_TRUE(nodes[0]->isVisible());
    EXPECT_EQ(nodes[0]->getPosition(), (engine::Vec2{675.0f, 160.0f}));
    auto* text = nodes[0]->getChildByName<engine::Text>("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "x0");
    ASSERT_NE(nodes[3], nullptr);
    EXPECT_FALSE(nodes[3]->isVisible());

    // Three tickets from one tile: one icon flies inside the counter node.
    const std::size_t before = nodes[0]->getChildrenCount();
    // The tally goes up by 3 at the call, while the label waits for the icon to land: it still
    // reads x0 after 1.2 s and x3 by 1.4 s. Code that needs the true number during the flight has
    // to read the tally, not the label.
    hud->flyTickets(kTicketMagicPair, {300.0f, 500.0f}, 3);
    EXPECT_EQ(ItemMagicPairTicket::count, 3);
    EXPECT_EQ(nodes[0]->getChildrenCount(), before + 2); // the icon and its particles
    harness.stepSeconds(1.2);
    EXPECT_EQ(text->getString(), "x0");
    harness.stepSeconds(0.2);
    EXPECT_EQ(text->getString(), "x3");
    // Icon and particles are gone again once the label has changed, so repeated flights do not
    // pile up nodes under the counter.
    EXPECT_EQ(nodes[0]->getChildrenCount(), before);
    EXPECT_TRUE(harness.missingResources().empty());
}

// --- ticket packs -----------------------------------------------------------------------------

LayerMiniGamePackComplete* findPackPopup(engine::Node* scene) {
    // Searches the scene's direct children by type and returns the first match, or null when there
    // is none. The pointer does not own the popup, so it must not be used once the popup has left
    // the scene.
    for (const auto& child : scene->getChildren()) {
        if (auto* popup = dynamic_cast<LayerMiniGamePackComplete*>(child.get())) {
            return popup;
        }
    }
    return nullptr;
}

// Each row in a fresh engine, so that every credit is measured alone.
TEST(MagicPairPackTest, Product27GoesToTheShopThatSoldItEvenAfterARestart) {
    // The shop type decides which event receives the pack's 150 tickets: 0, or no choice at all,
    // means the magic pair, and 1 the monkey run. Both balances start at 30, so one ends at 180
    // and the other stays at 30.
    struct Case {
        const char* name;
        int shopType; // -1: no shop button pressed since the install
        bool restart;
        G ticketKind;
        int monkeyTickets, magicTickets;
    };
    const Case cases[] = {
        {"no shop pressed", -1, false, G::MagicPairTickets, 30, 180},
        {"magic pair shop", 0, false, G::MagicPairTickets, 30, 180},
        {"monkey run shop", 1, false, G::MonkeyRunTickets, 180, 30},
        {"monkey run shop, then a restart", 1, true, G::MonkeyRunTickets, 180, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness::Options options;
        // The harness starts without its empty scene, so the row can run its own SceneBase after
        // the purchase has been put in the store.
        options.runEmptyScene = false;
        GameHarness fresh(options);
        if (c.shopType >= 0) {
            // The choice has to reach the store as well as the static. Otherwise the restart row
            // would fall back to type 0 and credit the magic pair.
            LayerMiniGamePackComplete::setType(c.shopType);
        }
        // A counter of 1 for product 27 is a purchase waiting to be handed over. It is set before
        // the scene starts; the running scene turns it into goods and brings the counter back to
        // 0.
        setStoredInt(LayerCoinStore::counterKey(27), 1);
        if (c.restart) {
            // Reopening the store and clearing the static together act out a restart: what was
            // stored remains, what was held in memory is lost.
            fresh.reopenStore();
            LayerMiniGamePackComplete::type = 0;
        }
        const int shuffles = ItemManager::getItemCount(G::Shuffle);
        const int coins = ItemCoins::getCoins();
        auto scene = std::make_shared<SceneBase>();
        scene->init();
        engine::Director::getInstance().runWithScene(scene);
        fresh.stepSeconds(1.1);

        EXPECT_EQ(ItemManager::getItemCount(G::Shuffle), shuffles + 4);
        EXPECT_EQ(ItemCoins::getCoins(), coins + 30000);
        // The second argument is the value read for a missing key, so the event that received
        // nothing reads 30 even if its balance was never written.
        EXPECT_EQ(fresh.storedInt("monkey_run_ticket", 30), c.monkeyTickets);
        EXPECT_EQ(fresh.storedInt("magicpair_run_ticket", 30), c.magicTickets);
        LayerMiniGamePackComplete* popup = findPackPopup(scene.get());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->goods, (std::array<G, 3>{G::Shuffle, G::Coins, c.ticketKind}));
        EXPECT_EQ(popup->amounts, (std::array<int, 3>{4, 30000, 150}));
        engine::Node* goods = popup->getRoot()->findPath({"panel", "goods"});
        ASSERT_NE(goods, nullptr);
        for (const char* slot : {"slot0", "slot1", "slot2"}) {
            EXPECT_EQ(goods->getChildByName(slot)->getChildrenCount(), 1U) << slot;
        }
        // Delivered once: a second pass finds nothing left.
        fresh.stepSeconds(1.1);
        EXPECT_EQ(fresh.storedInt(LayerCoinStore::counterKey(27)), 0);

        // Closing takes the popup out of the scene that holds it, so the raw pointer is not
        // touched after this tap has run its course.
        ASSERT_TRUE(fresh.tap(popup->getRoot()->findPath({"panel", "btn_confirm"})));
        fresh.stepSeconds(0.4);
        EXPECT_EQ(findPackPopup(scene.get()), nullptr);
        EXPECT_TRUE(fresh.missingResources().empty());
        // A plain TEST has no fixture TearDown, so the static is cleared by hand. The last row
        // chose the monkey run and would otherwise pass that choice on to later tests.
        LayerMiniGamePackComplete::type = 0;
    }
}

// --- level-win widget ------------------------------------------------------------------------

TEST_F(MagicPairTest, LevelWinCreditsTheTallyAndShowsTheWayToTheNextStage) {
    // The percentages are the tickets left over divided by the next stage's cost. 10 of 30 is 33.3
    // %, and 5 more make 50 %. In the last row 20 + 15 = 35 covers stage 1, so 5 of the 32 for
    // stage 2 remain, 15.625 %, and the badge appears.
    struct Case {
        const char* name;
        int tickets, tally;
        float oldPercent, newPercent;
        bool badge;
        const char* left;
    };
    const Case cases[] = {
        {"a tally of 0", 10, 0, 100.0f / 3.0f, 100.0f / 3.0f, false, "10/30"},
        {"within the stage", 10, 5, 100.0f / 3.0f, 50.0f, false, "15/30"},
        {"a stage becomes playable", 20, 15, 200.0f / 3.0f, 500.0f / 32.0f, true, "5/32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerMagicPair::endTime = nowSeconds() + 5000;
        setStoredInt("magicpair_run_ticket", c.tickets);
        setStoredInt("magicpair_level", 1);
        ItemMagicPairTicket::count = c.tally;
        LevelDataManager::setLevel(40);
        // The popup builds its event column as it is created.
        auto win = LayerLevelWin::create();
        harness.runningScene()->addChild(win);
        auto* widget = win->getChildByName<LayerMagicPairLevelWin>("LayerMagicPairLevelWin");
        ASSERT_NE(widget, nullptr);
        // The balance is already credited before the first step; the marker and the bar then
        // merely catch up with it.
        EXPECT_EQ(harness.storedInt("magicpair_run_ticket"), c.tickets + c.tally);
        EXPECT_FLOAT_EQ(widget->getOldPercent(), c.oldPercent);
        EXPECT_FLOAT_EQ(widget->getNewPercent(), c.newPercent);
        ASSERT_NE(widget->getMarker(), nullptr);
        ASSERT_NE(widget->getBar(), nullptr);
        // A full bar is 222 units wide. In the second row the marker starts at 74, a third of the
        // way, and ends at 111, the middle.
        EXPECT_FLOAT_EQ(widget->getMarker()->getPositionX(), c.oldPercent / 100.0f * 222.0f);
        harness.stepSeconds(2.5);
        EXPECT_NEAR(widget->getMarker()->getPositionX(), c.newPercent / 100.0f * 222.0f, 0.01f);
        EXPECT_NEAR(widget->getBar()->getPercent(), c.newPercent, 0.01f);
        EXPECT_EQ(widget->getBadge()->isVisible(), c.badge);
        EXPECT_EQ(widget->getLeftText()->getString(), c.left);
        win->removeFromParent();
    }
    // After the run no widget is added and nothing is credited.
    LayerMagicPair::endTime = nowSeconds();
    // With a tally of 4 waiting, a credit after the end would show as 11 instead of 7.
    ItemMagicPairTicket::count = 4;
    setStoredInt("magicpair_run_ticket", 7);
    auto win = LayerLevelWin::create();
    harness.runningScene()->addChild(win);
    EXPECT_EQ(win->getChildByName("LayerMagicPairLevelWin"), nullptr);
    EXPECT_EQ(harness.storedInt("magicpair_run_ticket"), 7);
    // The tally is static and TearDown does not touch it, so the 4 is cleared before another test
    // builds a win popup.
    ItemMagicPairTicket::count = 0;
    EXPECT_TRUE(harness.missingResources().empty());
}

// --- home icon -------------------------------------------------------------------------------

TEST_F(MagicPairTest, IconCountsDownShowsPlayableStagesAndOpensTheScreen) {
    LayerMagicPair::endTime = nowSeconds() + 90000;
    setStoredInt("magicpair_run_ticket", 100);
    engine::Node* scene = harness.runningScene();
    // The icon takes over a node the scene already has: it shows or hides it, counts down on it
    // and opens the screen when it is tapped. A bare button plays that node here.
    auto node = engine::Button::create();
    node->setContentSize({120.0f, 120.0f});
    node->setPosition({360.0f, 640.0f});
    scene->addChild(node);
    auto icon = MagicPairIcon::create();
    icon->bindNode(node.get(), scene);
    ASSERT_NE(icon->getBadge(), nullptr);
    ASSERT_NE(icon->getCountdown(), nullptr);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(icon->getCountdown()->getString(), formatCountdown(90000));
    EXPECT_TRUE(icon->getBadge()->isVisible());
    // No stage has been stored, so the path begins at stage 1, where 100 tickets cover 30 + 32 +
    // 34 = 96, three stages.
    EXPECT_EQ(icon->getBadge()->getChildByName<engine::Text>("Text")->getString(), "3");

    // Too few tickets hide the badge at the next tick.
    setStoredInt("magicpair_run_ticket", 29);
    // 1.1 s holds one tick of the icon's update, so the countdown drops by exactly one second, to
    // 89999.
    harness.stepSeconds(1.1);
    EXPECT_FALSE(icon->getBadge()->isVisible());
    EXPECT_EQ(icon->getCountdown()->getString(), formatCountdown(90000 - 1));

    const std::string name = getEncString(SceneHome::kMagicPairEntry);
    ASSERT_TRUE(harness.tap(node.get()));
    harness.stepSeconds(0.1);
    EXPECT_NE(dynamic_cast<LayerMagicPair*>(scene->getChildByName(name)), nullptr);
    ASSERT_TRUE(harness.tap(node.get())); // one screen only
    std::size_t screens = 0;
    // Counted by type over all children, because a lookup by name returns one node and would not
    // reveal a second screen.
    for (const auto& child : scene->getChildren()) {
        screens += dynamic_cast<LayerMagicPair*>(child.get()) ? 1 : 0;
    }
    EXPECT_EQ(screens, 1U);

    LayerMagicPair::endTime = nowSeconds(); // the run is over
    harness.stepSeconds(1.1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(MagicPairTest, ShopBuysEachPackAndStaysOpenUntilClosed) {
    auto shop = LayerMagicPairShop::create();
    harness.runningScene()->addChild(shop, 0, "LayerMagicPairShop");
    ASSERT_NE(shop->getRoot(), nullptr);
    harness.stepSeconds(1.0);
    // 7 differs from the magic pair's 0, so the check after the loop proves that buying wrote the
    // type and did not just find it unchanged.
    LayerMiniGamePackComplete::type = 7;
    for (int tag = 1; tag <= 3; ++tag) {
        const std::string pack = "Node" + std::to_string(tag);
        ASSERT_TRUE(harness.tap(shop->getRoot()->findPath({"panel", "packs", pack, "btn_buy"})));
        // The pack's tag picks the purchase message: tags 1, 2 and 3 send 76, 77 and 78.
        EXPECT_EQ(harness.messages().back(), 75 + tag) << pack;
    }
    EXPECT_EQ(LayerMiniGamePackComplete::type, 0);
    EXPECT_EQ(LayerMiniGamePackComplete::deliveryType(), 0);
    // Half a second is longer than the 0.4 s in which the shop closes below, so a purchase that
    // closed it would be noticed here.
    harness.stepSeconds(0.5);
    EXPECT_NE(harness.runningScene()->getChildByName("LayerMagicPairShop"), nullptr);
    ASSERT_TRUE(harness.tap(shop->getRoot()->findPath({"panel", "btn_close"})));
    harness.stepSeconds(0.4);
    EXPECT_EQ(harness.runningScene()->getChildByName("LayerMagicPairShop"), nullptr);
    EXPECT_TRUE(harness.missingResources().empty());
}

// --- help and all-done ------------------------------------------------------------------------

TEST_F(MagicPairTest, HelpClosesOnItsButton) {
    auto help = LayerMagicPairHelp::create();
    harness.runningScene()->addChild(help, 0, "LayerMagicPairHelp");
    ASSERT_NE(help->getRoot(), nullptr);
    auto* first = help->getRoot()->findPath({"panel", "text1"});
    ASSERT_NE(first, nullptr);
    harness.stepSeconds(2.0);
    ASSERT_TRUE(harness.tap(help->getRoot()->findPath({"panel", "btn_close"})));
    // Closing is animated: the popup is still in the scene 0.2 s after the tap and gone after 0.4
    // s.
    harness.stepSeconds(0.2);
    EXPECT_NE(harness.runningScene()->getChildByName("LayerMagicPairHelp"), nullptr);
    harness.stepSeconds(0.2);
    EXPECT_EQ(harness.runningScene()->getChildByName("LayerMagicPairHelp"), nullptr);
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(MagicPairTest, AllDoneSendsThePathBackToStageOneOnEitherButton) {
    struct Case {
        const char* button;
        bool screenOpen;
    };
    const Case cases[] = {{"btn_close", true}, {"btn_confirm", true}, {"btn_confirm", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.screenOpen ? " with the screen" : " alone"));
        // Stage 8 with the finished flag set is the end of the path. Both values must go back, or
        // stage 1 would count as already won.
        setStoredInt("magicpair_level", 8);
        setStoredInt("magicpair_level_finish", 1);
        engine::Node* scene = harness.runningScene();
        std::shared_ptr<LayerMagicPair> screen;
        // The last row leaves the screen out: the button must reset the path even when there is
        // nothing to redraw.
        if (c.screenOpen) {
            screen = std::make_shared<LayerMagicPair>();
            scene->addChild(screen, 0, getEncString(SceneHome::kMagicPairEntry));
        }
        auto popup = LayerMagicPairAllDone::create();
        scene->addChild(popup);
        harness.stepSeconds(0.5);
        // Read after the popup has opened, so that the one extra redraw expected below can come
        // from the button press alone.
        const int redraws = screen ? screen->refreshCount : 0;
        // Nothing changes until a button is pressed.
        EXPECT_EQ(LayerMagicPair::getLevel(), 8);
        ASSERT_TRUE(harness.tap(popup->getRoot()->findPath({"panel", c.button})));
        // The reset happens at the tap itself, before the closing animation is stepped.
        EXPECT_EQ(LayerMagicPair::getLevel(), 1);
        EXPECT_FALSE(LayerMagicPair::isLevelFinished());
        if (screen) {
            EXPECT_EQ(screen->refreshCount, redraws + 1);
            // Taken out by hand, or the row that tests the popup alone would still find a screen
            // in the scene.
            screen->removeFromParent();
        }
        harness.stepSeconds(0.4);
        // The test's own shared_ptr keeps the popup alive, so its parent can still be asked for
        // after the scene has let it go.
        EXPECT_EQ(popup->getParent(), nullptr);
    }
    EXPECT_TRUE(harness.missingResources().empty());
}

} // namespace
