/*
 * Plays the shell-floors event through its screen, its map icon and the ticket bar on the
 * level-win popup, by tapping widgets and stepping the harness's time. Most screen tests follow
 * one path: write a run into the store, open the screen, tap, wait for the animation, then compare
 * widgets with stored values. The store is the state shared between screens, so a test can remove
 * one and open another to see what survives. The last test joins the parts in a whole run, from
 * the scheduler's start through climb, claim and won levels to the next start of the event.
 */
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/shell/LayerShellIcon.h"
#include "events/progression/shell/NodeShellTickets.h"

#include "board/BoardFixture.h"
#include "board/LayerLevelWin.h"
#include "board/LevelPopupTestSupport.h"
#include "engine/KeyValueStore.h"
#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Opening timeline (0.2 s wait and 75 frames) and a pick's four steps, with a little to spare.
constexpr double kOpenSeconds = 1.6;
// The four steps add up to 3.7 s, and 0.05 s is added so that the last one has surely ended.
constexpr double kPickSeconds = 1.1167 + 0.5 + 2.0 + 0.0833 + 0.05;
constexpr double kDialogSeconds = 0.4;

std::string textOf(engine::Node* node) {
    auto* text = dynamic_cast<engine::Text*>(node);
    return text ? text->getString() : std::string("<none>");
}

// A reward icon keeps its drawing in a child found by tag, and the label sits inside that child,
// so two lookups are needed.
std::string labelOf(engine::Node* icon) {
    engine::Node* kept = icon ? icon->getChildByTag(LayerShellEvent::kIconTagBase) : nullptr;
    return kept ? textOf(kept->getChildByName("Text")) : std::string("<none>");
}

// A null node or one that is no Widget counts as disabled.
bool enabled(engine::Node* node) {
    auto* w = dynamic_cast<engine::Widget*>(node);
    return w && w->isEnabled();
}

// Looks only at the scene's direct children, which is where the screens are added.
int screensOn(engine::Node* scene) {
    int n = 0;
    for (const auto& child : scene->getChildren()) {
        n += dynamic_cast<LayerShellEvent*>(child.get()) != nullptr ? 1 : 0;
    }
    return n;
}

// Dialogs hang on the screen under their name and hold their buttons in a child called "panel".
// Any missing step gives null, so a test can also ask for a dialog that is not open.
engine::Node* dialogButton(LayerShellEvent* screen, const char* dialog, const char* button) {
    engine::Node* d = screen->getChildByName(dialog);
    engine::Node* panel = d ? d->getChildByName("panel") : nullptr;
    return panel ? panel->getChildByName(button) : nullptr;
}

void setCoins(int coins) {
    ItemCoins::addCoins(coins - ItemCoins::getCoins());
}

// Call this before open(), since the screen takes its run from the store. A ghost floor of -1
// means the run has met no ghost, and an empty bank text reads as an empty bank. The continue
// count is left alone, so with a fresh store the first continue is free.
void storeRun(int floor, int ghostFloor, const std::string& bank) {
    setStoredInt("shell_floor", floor);
    setStoredInt("ghost_floor", ghostFloor);
    engine::KeyValueStore::instance().setString("shell_rewards", bank);
}

class ShellFloorsScreenTest : public ::testing::Test {
protected:
    // The end time lies ahead so that the event counts as running when a screen opens.
    void SetUp() override { storeEndTime("shell_endTime", nowSeconds() + 100000); }

    LayerShellEvent* open() {
        // The scene holds the screen once this function returns, so the raw pointer is good until
        // removeFromParent() or until the screen closes itself. The step waits out the opening,
        // because the main button is ready only after it.
        auto screen = std::make_shared<LayerShellEvent>();
        harness.runningScene()->addChild(screen);
        harness.stepSeconds(kOpenSeconds);
        return screen.get();
    }

    GameHarness harness;
};

// --- redraw ------------------------------------------------------------------------------------

TEST_F(ShellFloorsScreenTest, WithoutARunTheTopOfTheTowerAndThePriceShow) {
    // Ten tickets, or thirteen read as ten, make the run free: the price is hidden and the ticket
    // panel moves from x 50 to 118. With seven, the three missing tickets cost 3 x 2000 = 6000.
    const struct {
        int tickets;
        bool priceShown;
        const char* price;
        const char* ticketText;
        float ticketX;
    } cases[] = {{0, true, "20000", "0", 50.0f},
                 {7, true, "6000", "7", 50.0f},
                 {10, false, "", "10", 118.0f},
                 {13, false, "", "10", 118.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        setStoredInt("shell_ticket", c.tickets);
        LayerShellEvent* screen = open();
        // Without a run the tower is scrolled to -572, a little further than the -568.57 that a
        // run on the highest floors uses.
        EXPECT_EQ(screen->getScroll()->getInnerContainerPosition(), (engine::Vec2{0.0f, -572.0f}));
        engine::Node* top = screen->getFloorNode(29);
        // The marker stands at the floor's height cut to a whole number, so the expected value is
        // truncated in the same way.
        EXPECT_EQ(screen->getMarker()->getPositionY(), std::trunc(top->getPositionY()));
        EXPECT_TRUE(top->getChildByName("highlight")->isVisible());
        EXPECT_FALSE(screen->getFloorNode(3)->getChildByName("highlight")->isVisible());
        engine::Widget* main = screen->getMainButton();
        EXPECT_TRUE(main->isVisible() && main->isEnabled()) << "the opening shows it";
        engine::Node* price = main->getChildByName("price_panel");
        EXPECT_EQ(price->isVisible(), c.priceShown);
        if (c.priceShown) {
            EXPECT_EQ(textOf(price->getChildByName("Text")), c.price);
        }
        engine::Node* tickets = main->getChildByName("ticket_panel");
        EXPECT_EQ(textOf(tickets->getChildByName("Text")), c.ticketText);
        EXPECT_EQ(tickets->getPositionX(), c.ticketX);
        screen->removeFromParent();
    }
}

TEST_F(ShellFloorsScreenTest, TheMainButtonStartsAPaidRunOrAsksForCoins) {
    NoticeRecorder notices{"show_coins_store"};
    // No tickets make the run cost 20000. With 19000 the tap opens the coin store, and the
    // fallback -5 shows that no floor was written at all. With 25000 the same button starts the
    // run on floor 0 and leaves 5000.
    setStoredInt("shell_ticket", 0);
    setCoins(19000);
    LayerShellEvent* screen = open();
    ASSERT_TRUE(harness.tap(screen->getMainButton()));
    EXPECT_EQ(notices.count("show_coins_store"), 1);
    EXPECT_EQ(harness.storedInt("shell_floor", -5), -5) << "nothing written";
    setCoins(25000);
    ASSERT_TRUE(harness.tap(screen->getMainButton()));
    EXPECT_EQ(ItemCoins::getCoins(), 5000);
    EXPECT_EQ(harness.storedInt("shell_floor", -5), 0);
    // The shells need a moment to appear after the start. The main button now serves for
    // collecting, so it is disabled while floor 0 has nothing to collect.
    harness.stepSeconds(1.0);
    EXPECT_TRUE(screen->getShellButton(0)->isVisible());
    EXPECT_FALSE(screen->getMainButton()->isEnabled()) << "nothing to collect on floor 0";
}

// --- picks -------------------------------------------------------------------------------------

TEST_F(ShellFloorsScreenTest, APickStopsEveryButtonUntilItsLastStepAndStoresFloorWithBank) {
    // Floor 1 with no earlier meeting keeps the ghost away, so the pick is bound to give a reward
    // and the kind can be used as an index into the bank.
    storeRun(1, -1, "");
    LayerShellEvent* screen = open();
    ASSERT_TRUE(harness.tap(screen->getShellButton(2)));
    ASSERT_TRUE(screen->isPicking());
    // The rewards are rolled at the tap, before the animation has run, so they can be read
    // straight away and compared after a second tap.
    const int kind = screen->getRewards()[2];
    ASSERT_LT(kind, kShellGhost) << "floor 1 of a new run is safe";
    const ShellRewards rolled = screen->getRewards();
    for (int s = 0; s < kShellCount; ++s) {
        EXPECT_FALSE(enabled(screen->getShellButton(s)));
    }
    EXPECT_FALSE(screen->getCloseButton()->isEnabled());
    EXPECT_FALSE(screen->getMainButton()->isEnabled());
    // The result of this tap is not checked; what matters is that neither the roll nor the stored
    // floor changes.
    harness.tap(screen->getShellButton(1));
    EXPECT_EQ(screen->getRewards(), rolled) << "a second tap picks nothing";
    EXPECT_EQ(harness.storedInt("shell_floor"), 1);

    // Step A stores the new floor and the grown bank together.
    harness.stepSeconds(1.2);
    // Step A takes 1.1167 s, so at 1.2 s it is over. The floor has gone from 1 to 2 and the picked
    // kind has its first count, well before the buttons work again.
    EXPECT_EQ(harness.storedInt("shell_floor"), 2);
    EXPECT_EQ(shellParseBank(harness.storedString("shell_rewards"))[kind], 1);
    // This brings the total to 3.65 s, just short of the 3.7 s the steps take, and the following
    // 0.1 s passes the end.
    harness.stepSeconds(kPickSeconds - 1.3);
    EXPECT_FALSE(screen->getCloseButton()->isEnabled()) << "until the last step";
    harness.stepSeconds(0.1);
    EXPECT_FALSE(screen->isPicking());
    for (int s = 0; s < kShellCount; ++s) {
        EXPECT_TRUE(enabled(screen->getShellButton(s)));
    }
    EXPECT_TRUE(screen->getCloseButton()->isEnabled());
    EXPECT_TRUE(screen->getMainButton()->isEnabled());
    EXPECT_TRUE(screen->getMainButton()->getChildByName("collect_bright")->isVisible());
    EXPECT_TRUE(screen->getBarIcon(kind)->isVisible());
}

TEST_F(ShellFloorsScreenTest, TheGhostStopsTheClimbUntilAContinueAndARebuiltScreenOffersTheFloor) {
    // The 50000 coins are there to prove that nothing is charged: the final check expects the same
    // balance.
    setCoins(50000);
    storeRun(5, -1, "");
    LayerShellEvent* screen = open();
    ASSERT_TRUE(harness.tap(screen->getShellButton(0)));
    EXPECT_EQ(screen->getRewards()[0], kShellGhost) << "floor 5 of a new run meets the ghost";
    harness.stepSeconds(kPickSeconds);
    // Meeting the ghost leaves the floor at 5 and records the same number as the floor of the last
    // meeting. That record is what protects the next pick.
    EXPECT_EQ(harness.storedInt("shell_floor"), 5);
    EXPECT_EQ(harness.storedInt("ghost_floor"), 5);
    ASSERT_TRUE(screen->getContinuePanel()->isVisible());
    EXPECT_FALSE(screen->getMainButton()->isVisible());
    EXPECT_EQ(textOf(screen->getContinueButton()->getChildByName("price")), "0");
    EXPECT_EQ(screen->getContinueButton()->getChildByName("coin")->getPositionX(), 90.5f);

    // Rebuilt while the ghost waits: the same floor's shells again.
    screen->removeFromParent();
    // The new screen knows only what was stored, and the waiting ghost is not part of that, so it
    // offers the shells instead of the continue panel. Picking there climbs to floor 6 without a
    // continue.
    screen = open();
    EXPECT_FALSE(screen->getContinuePanel()->isVisible());
    EXPECT_TRUE(screen->getShellButton(0)->isVisible());
    ASSERT_TRUE(harness.tap(screen->getShellButton(0)));
    EXPECT_NE(screen->getRewards()[0], kShellGhost) << "protected after the meeting";
    harness.stepSeconds(kPickSeconds);
    EXPECT_EQ(harness.storedInt("shell_floor"), 6);
    EXPECT_EQ(ItemCoins::getCoins(), 50000);
}

TEST_F(ShellFloorsScreenTest, AFreeContinueKeepsTheFloorAndTheCoins) {
    setCoins(20000);
    storeRun(5, -1, "");
    LayerShellEvent* screen = open();
    // Any shell would do here, as on floor 5 of a new run the ghost is placed under whichever one
    // is picked.
    harness.tap(screen->getShellButton(1));
    harness.stepSeconds(kPickSeconds);
    ASSERT_TRUE(harness.tap(screen->getContinueButton()));
    EXPECT_FALSE(screen->getContinuePanel()->isVisible());
    EXPECT_TRUE(screen->getMainButton()->isVisible());
    // The free continue still counts, so treat_idx goes from 0 to 1 and the next one has a price.
    // Floor and coins stay as they were.
    EXPECT_EQ(harness.storedInt("treat_idx"), 1);
    EXPECT_EQ(ItemCoins::getCoins(), 20000);
    EXPECT_EQ(harness.storedInt("shell_floor"), 5);
}

// --- leaving, giving up and claiming ---------------------------------------------------------

TEST_F(ShellFloorsScreenTest, QuittingOnFloorZeroKeepsTheRunAndResumesTheQueue) {
    NoticeRecorder notices{"check_show_layer"};
    // On floor 0 the first quit button only closes the screen: there is no claim, and both the
    // floor and the stored bank with its one count of kind 12 remain.
    storeRun(0, -1, "0*0*0*0*0*0*0*0*0*0*0*0*1");
    LayerShellEvent* screen = open();
    ASSERT_TRUE(harness.tap(screen->getCloseButton()));
    ASSERT_NE(screen->getChildByName(LayerShellEvent::kQuitDialogName), nullptr);
    ASSERT_TRUE(harness.tap(dialogButton(screen, LayerShellEvent::kQuitDialogName, "btn_first")));
    // Two dialog times are allowed, one for the dialog and one for the screen behind it. After
    // that the screen pointer must not be used, so the next checks go through the scene.
    harness.stepSeconds(kDialogSeconds * 2);
    EXPECT_EQ(harness.runningScene()->getChildByName(LayerShellEvent::kQuitDialogName), nullptr);
    EXPECT_EQ(screensOn(harness.runningScene()), 0);
    // Leaving sends check_show_layer exactly once, so that the queue of waiting popups goes on.
    EXPECT_EQ(notices.count("check_show_layer"), 1);
    EXPECT_EQ(harness.storedInt("shell_floor", -5), 0);
    EXPECT_EQ(harness.storedString("shell_rewards"), "0*0*0*0*0*0*0*0*0*0*0*0*1");
}

TEST_F(ShellFloorsScreenTest, TheSecondQuitButtonGoesOnWithTheRun) {
    storeRun(3, -1, "");
    LayerShellEvent* screen = open();
    ASSERT_TRUE(harness.tap(screen->getCloseButton()));
    // The second button only dismisses the dialog: the screen keeps its parent and the stored
    // floor stays 3.
    ASSERT_TRUE(harness.tap(dialogButton(screen, LayerShellEvent::kQuitDialogName, "btn_second")));
    harness.stepSeconds(kDialogSeconds);
    EXPECT_EQ(screen->getChildByName(LayerShellEvent::kQuitDialogName), nullptr);
    EXPECT_EQ(screen->getParent(), harness.runningScene());
    EXPECT_EQ(harness.storedInt("shell_floor"), 3);
}

// Above floor 0 the same first button leads to the rewards dialog instead of closing the screen.
// Two coin counts show as 3000 and one lightning as x1.
TEST_F(ShellFloorsScreenTest, QuittingHigherUpClaimsThroughTheRewardsDialog) {
    setCoins(0);
    storeRun(3, -1, "2*0*0*1*0*0*0*0*0*0*0*0*0");
    const int lightnings = ItemManager::getItemCount(GameItem::Lightning);
    LayerShellEvent* screen = open();
    ASSERT_TRUE(harness.tap(screen->getCloseButton()));
    ASSERT_TRUE(harness.tap(dialogButton(screen, LayerShellEvent::kQuitDialogName, "btn_first")));
    harness.stepSeconds(kDialogSeconds);
    engine::Node* dialog = screen->getChildByName(LayerShellEvent::kRewardsDialogName);
    ASSERT_NE(dialog, nullptr);
    engine::Node* panel = dialog->getChildByName("panel");
    // The dialog tags each icon with 100 plus its kind, so 100 is coins and 103 is lightning.
    EXPECT_EQ(labelOf(panel->getChildByTag(100)), "3000");
    EXPECT_EQ(labelOf(panel->getChildByTag(103)), "x1");
    ASSERT_TRUE(
        harness.tap(dialogButton(screen, LayerShellEvent::kRewardsDialogName, "btn_claim")));
    // At 0.8 s the claim is still waiting for the rewards' flight, and neither coins nor floor
    // have changed; by 1.3 s both have. Paying and ending the run belong together, so the test
    // looks at them at the same two moments.
    harness.stepSeconds(0.8);
    EXPECT_EQ(ItemCoins::getCoins(), 0) << "paid after the dialog's flight";
    EXPECT_EQ(harness.storedInt("shell_floor"), 3);
    harness.stepSeconds(0.5);
    EXPECT_EQ(ItemCoins::getCoins(), 3000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), lightnings + 1);
    EXPECT_EQ(harness.storedInt("shell_floor", -5), -1);
    EXPECT_EQ(screen->getChildByName(LayerShellEvent::kRewardsDialogName), nullptr);
    // A claim ends the run but keeps the screen, which is back to offering a new start.
    EXPECT_TRUE(screen->getMainButton()->getChildByName("start_text")->isVisible());
}

TEST_F(ShellFloorsScreenTest, AtTheTopTheBarAndDialogShowTheBonusAndTheClaimPaysOneCountMore) {
    setCoins(0);
    // The bank holds two lightnings and no coins, so a coin icon in the bar can only come from the
    // bonus of floor 29.
    storeRun(29, 26, "0*0*0*2*0*0*0*0*0*0*0*0*0");
    LayerShellEvent* screen = open();
    EXPECT_FALSE(screen->getShellButton(0)->getParent()->getParent()->isVisible());
    EXPECT_TRUE(screen->getBarIcon(0)->isVisible());
    // The bar shows the amount before the coin count is raised, 100000. The raise then stays in
    // the bank, so the dialog shows 100000 + 1500.
    EXPECT_EQ(labelOf(screen->getBarIcon(0)), "100000");
    ASSERT_TRUE(harness.tap(screen->getMainButton()));
    engine::Node* panel =
        screen->getChildByName(LayerShellEvent::kRewardsDialogName)->getChildByName("panel");
    EXPECT_EQ(labelOf(panel->getChildByTag(100)), "101500")
        << "the bar raised the coin count already, as the dialog would";
    ASSERT_TRUE(
        harness.tap(dialogButton(screen, LayerShellEvent::kRewardsDialogName, "btn_claim")));
    // A second tap on the claim button must not pay again. Its result is not checked, because the
    // final balance decides.
    harness.tap(dialogButton(screen, LayerShellEvent::kRewardsDialogName, "btn_claim"));
    harness.stepSeconds(2.0);
    EXPECT_EQ(ItemCoins::getCoins(), 101500) << "once";
}

TEST_F(ShellFloorsScreenTest, GivingUpAfterTheGhostLosesTheBank) {
    // The bank holds three coin counts, shown as 3 x 1500 = 4500, and one lightning, so the dialog
    // has something to show before it is lost.
    storeRun(5, -1, "3*0*0*1*0*0*0*0*0*0*0*0*0");
    LayerShellEvent* screen = open();
    harness.tap(screen->getShellButton(0));
    harness.stepSeconds(kPickSeconds);
    ASSERT_TRUE(screen->getContinuePanel()->isVisible());
    ASSERT_TRUE(harness.tap(screen->getGiveUpButton()));
    engine::Node* dialog = screen->getChildByName(LayerShellEvent::kQuitDialogName);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(labelOf(dialog->getChildByName("panel")->getChildByTag(100)), "4500");
    // The give-up button uses the same dialog name as quitting, but here the first button throws
    // the run away. Floor and bank are cleared at the tap itself, before any time is stepped; only
    // the dialog's closing takes time.
    ASSERT_TRUE(harness.tap(dialogButton(screen, LayerShellEvent::kQuitDialogName, "btn_first")));
    EXPECT_EQ(harness.storedInt("shell_floor", -5), -1);
    EXPECT_EQ(harness.storedString("shell_rewards"), "0*0*0*0*0*0*0*0*0*0*0*0*0");
    harness.stepSeconds(kDialogSeconds);
    EXPECT_EQ(screen->getChildByName(LayerShellEvent::kQuitDialogName), nullptr);
    EXPECT_TRUE(screen->getMainButton()->isEnabled());
}

// --- icon ------------------------------------------------------------------------------------

TEST_F(ShellFloorsScreenTest, TheIconCountsDownShowsTheFreeRunBadgeAndOpensTheTower) {
    // One second less than three days makes 2 x 86400 + 86399 s, hence 2d 23:59:59.
    LayerShellEvent::endTime = nowSeconds() + 259199;
    auto iconNode = engine::Button::create();
    harness.runningScene()->addChild(iconNode);
    auto icon = LayerShellIcon::create();
    setStoredInt("shell_ticket", 9);
    // Binding fills the countdown at once, so it can be read without stepping. Later changes, such
    // as the new ticket count, show after the icon's next one-second step.
    icon->bindNode(iconNode.get(), harness.runningScene());
    EXPECT_EQ(icon->getCountdown()->getString(), "2d 23:59:59");
    EXPECT_FALSE(icon->getBadge()->isVisible());
    setStoredInt("shell_ticket", 12);
    harness.stepSeconds(1.0);
    EXPECT_TRUE(icon->getBadge()->isVisible()) << "the stored count, above the cap";
    ASSERT_TRUE(harness.tap(iconNode.get()));
    EXPECT_EQ(screensOn(harness.runningScene()), 1);
    // With the extra second stepped below, the clock reaches the end time and the icon takes its
    // node off the map.
    harness.advanceClock(259199);
    harness.stepSeconds(1.0);
    EXPECT_FALSE(iconNode->isVisible());
}

// --- the level-win ticket bar ----------------------------------------------------------------

class ShellTicketBarTest : public BoardFixture {
protected:
    LayerLevelWin* winLevel() { return winTwoTileLevel(40); }
};

// The ticket is stored as soon as the popup is up, while the bar starts from the old count and
// catches up within 2.1 s. With ten tickets already there, no bar is made and the count stays at
// ten.
TEST_F(ShellTicketBarTest, AWonLevelBringsOneTicketAndTheBarFillsToIt) {
    harness.store().setInt("piggy_guide", 1);
    storeEndTime("shell_endTime", nowSeconds() + 100000);
    // A second running event: the shell floors' bar still stands first.
    storeEndTime("magicpair_run_endtime", nowSeconds() + 100000);
    const struct {
        int tickets;
        bool shown;
        const char* before;
        const char* after;
        bool full;
    } cases[] = {{9, true, "9/10", "10/10", true},
                 {0, true, "0/10", "1/10", false},
                 {10, false, "", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        setStoredInt("shell_ticket", c.tickets);
        LayerLevelWin* win = winLevel();
        ASSERT_NE(win, nullptr);
        ASSERT_NE(win, nullptr);
        auto* bar = dynamic_cast<NodeShellTickets*>(win->getChildByName("NodeShellTickets"));
        EXPECT_EQ(bar != nullptr, c.shown);
        EXPECT_EQ(harness.storedInt("shell_ticket"), c.shown ? c.tickets + 1 : c.tickets);
        if (bar) {
            EXPECT_EQ(bar->getCountText()->getString(), c.before);
            EXPECT_EQ(bar->getPosition().y, LayerLevelWin::eventPanelPosition(0).y);
            engine::Node* magicPair = win->getChildByName("LayerMagicPairLevelWin");
            ASSERT_NE(magicPair, nullptr);
            // The other event's panel takes the next place, 1, because the shell bar holds 0.
            EXPECT_EQ(magicPair->getPosition().y, LayerLevelWin::eventPanelPosition(1).y);
            harness.stepSeconds(2.1);
            EXPECT_EQ(bar->getCountText()->getString(), c.after);
            EXPECT_EQ(bar->getFullMark()->isVisible(), c.full);
            // One ticket is 10 percent of the bar and 22.2 along x for the marker, so ten tickets
            // stand at 100 percent and 222.
            EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), (c.tickets + 1) * 10.0f);
            EXPECT_FLOAT_EQ(bar->getMarker()->getPositionX(), (c.tickets + 1) * 22.2f);
        }
        // The popup's parent is removed as well, so the next case begins without the level just
        // won.
        win->getParent()->removeFromParent();
    }
}

} // namespace

// --- played through ----------------------------------------------------------------------------

namespace {

// The scheduler's pass at level 31 on a day whose clock second starts its rotation with the event.
void startByScheduler(GameHarness& harness, int day) {
    // The day is a parameter so that one test can start the event twice; the second 4 stays the
    // same to get the same place in the rotation.
    harness.setDateTime(2026, 3, day, 12, 0, 4);
    LevelDataManager::setLevel(31);
    ActivityManager::init();
}

} // namespace

// Builds on the ticket-bar fixture because a whole run needs both the tower screen and levels that
// can be won.
class ShellFloorsRunTest : public ShellTicketBarTest {
protected:
    LayerShellEvent* openTower() {
        auto screen = std::make_shared<LayerShellEvent>();
        harness.runningScene()->addChild(screen);
        harness.stepSeconds(kOpenSeconds);
        return screen.get();
    }
    // Picks (or continues after the ghost) until the top; gives the continues' prices.
    std::vector<int> climbToTheTop(LayerShellEvent* screen) {
        // A price is the drop in coins across the tap, so a free continue is recorded as 0. The
        // limit of 300 steps ends the loop if the climb gets stuck, and the caller then checks
        // whether the top was reached. Picks go round the shells by step number.
        std::vector<int> prices;
        for (int step = 0; step < 300 && harness.storedInt("shell_floor") < kShellTopFloor;
             ++step) {
            // This has to be asked before picking: while the ghost waits the run goes on only
            // through the continue button, and the stored floor does not rise.
            if (screen->isGhostWaiting()) {
                const int coins = ItemCoins::getCoins();
                EXPECT_TRUE(harness.tap(screen->getContinueButton()));
                prices.push_back(coins - ItemCoins::getCoins());
                harness.stepSeconds(1.0);
                continue;
            }
            EXPECT_TRUE(harness.tap(screen->getShellButton(step % kShellCount)));
            harness.stepSeconds(kPickSeconds);
        }
        return prices;
    }
};

TEST_F(ShellFloorsRunTest, ARunClimbsPastTheGhostToTheTopAndWonLevelsBringAFreeRun) {
    harness.store().setInt("piggy_guide", 1);
    startByScheduler(harness, 10);
    ASSERT_EQ(LayerShellEvent::getLeftTime(), LayerShellEvent::kRunLength);
    // After the 20000 for the start, 280000 are left for the continues, whose prices grow to
    // 35000.
    setCoins(300000);

    // The first run costs the ten missing tickets.
    LayerShellEvent* screen = openTower();
    ASSERT_TRUE(harness.tap(screen->getMainButton()));
    EXPECT_EQ(ItemCoins::getCoins(), 280000);
    harness.stepSeconds(1.0);
    const std::vector<int> prices = climbToTheTop(screen);
    ASSERT_EQ(harness.storedInt("shell_floor"), kShellTopFloor);
    ASSERT_FALSE(prices.empty()) << "the ghost comes by floor 5 at the latest";
    EXPECT_EQ(prices.front(), 0) << "the first continue is free";
    if (prices.size() > 1) {
        EXPECT_EQ(prices[1], 15000);
    }

    // The claim pays the bank and the top's 100000 coins.
    harness.stepSeconds(1.0);
    // The bank is copied before the claim, since claiming empties the screen's own. The copy gives
    // the coins due and, in bank[2], the hints to expect.
    ShellBank bank = screen->getRewardBank();
    const int coinsDue = shellClaimCoins(bank, kShellTopFloor);
    // The least possible sum is 100000 for the top plus one count of 1500; banked coin counts
    // above one add to it.
    EXPECT_GE(coinsDue, 101500);
    const int coins = ItemCoins::getCoins();
    const int hints = ItemManager::getItemCount(GameItem::Hint);
    ASSERT_TRUE(harness.tap(screen->getMainButton()));
    ASSERT_TRUE(
        harness.tap(dialogButton(screen, LayerShellEvent::kRewardsDialogName, "btn_claim")));
    harness.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + coinsDue);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints + bank[2]);
    EXPECT_EQ(harness.storedInt("shell_floor", -5), -1);
    ASSERT_TRUE(harness.tap(screen->getCloseButton()));
    harness.stepSeconds(kDialogSeconds);
    EXPECT_EQ(screensOn(harness.runningScene()), 0);

    // Ten won levels bring the ten tickets of a free run; the eleventh brings none.
    for (int win = 1; win <= 11; ++win) {
        SCOPED_TRACE(win);
        LayerLevelWin* popup = winLevel();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getChildByName("NodeShellTickets") != nullptr, win <= 10);
        EXPECT_EQ(LayerShellEvent::getTickets(), std::min(win, 10));
        popup->getParent()->removeFromParent();
    }
    screen = openTower();
    EXPECT_FALSE(screen->getMainButton()->getChildByName("price_panel")->isVisible());
    const int before = ItemCoins::getCoins();
    ASSERT_TRUE(harness.tap(screen->getMainButton()));
    // With ten tickets the start is free, so the balance stays exactly as it was.
    EXPECT_EQ(ItemCoins::getCoins(), before);
    harness.stepSeconds(1.0);
    // Floor 0 of a new run never has the ghost under the pick, so this one is sure to reach floor
    // 1 with a reward in the bank.
    ASSERT_TRUE(harness.tap(screen->getShellButton(0)));
    harness.stepSeconds(kPickSeconds);
    ASSERT_EQ(harness.storedInt("shell_floor"), 1);
    const std::string unfinished = harness.storedString("shell_rewards");

    // Left unfinished; the next start of the event ends the run and keeps its bank.
    harness.reopenStore();
    // Day 25 lies well past the three days that the start on day 10 gave, so this pass starts the
    // event anew instead of finding the old one running.
    startByScheduler(harness, 25);
    EXPECT_EQ(LayerShellEvent::getLeftTime(), LayerShellEvent::kRunLength);
    EXPECT_EQ(harness.storedInt("shell_floor", -5), -1);
    EXPECT_EQ(harness.storedInt("shell_ticket", -5), 0);
    EXPECT_EQ(harness.storedString("shell_rewards"), unfinished);
    // One pick on floor 0 banked one reward, so the text that outlived the restart holds exactly
    // one kind.
    EXPECT_EQ(shellBankedKinds(shellParseBank(unfinished)), 1);
    // Resources found missing at any point of the run are reported one by one, each with its name.
    for (const std::string& missing : harness.missingResources()) {
        ADD_FAILURE() << "missing " << missing;
    }
}
