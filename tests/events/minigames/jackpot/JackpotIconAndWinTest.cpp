/*
 * Checks the jackpot's home icon and its panel in the level-win column, then one run that joins
 * them with the jackpot scene. Tickets and free drops sit in the key store: binding the icon or
 * finishing the panel turns five tickets into one drop, which the scene then spends. Each table
 * case builds its own harness, stores an end time and counts, and only then creates the node under
 * test, because creating or binding it already acts on them.
 */
#include "events/minigames/jackpot/LayerJackpotIcon.h"
#include "events/minigames/jackpot/LayerJackpotWin.h"

#include "board/LayerLevelWin.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Widgets.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/LayerRate.h"
#include "scenes/SceneHome.h"
#include "support/EventHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The -1 makes the scene class take its end from the store again. The order of the tests would
// matter without it, since the static member keeps the value of an earlier case.
void storeEnd(int end) {
    engine::KeyValueStore::instance().setDouble("jackpot_endTime", end);
    SceneJackpot::endTime = -1;
}

// Shares ownership of the parent and the icon, because bindNode is given plain pointers. The
// button is kept alive by the parent alone once bindIcon has returned.
struct BoundIcon {
    std::shared_ptr<engine::Node> parent;
    std::shared_ptr<LayerJackpotIcon> icon;
};

// The run's end and the counts must be stored before this call, since binding converts tickets and
// sets the first texts and visibility.
BoundIcon bindIcon(GameHarness& h) {
    BoundIcon b{engine::Node::create(), LayerJackpotIcon::create()};
    auto button = engine::Button::create();
    button->setContentSize({100.0f, 100.0f});
    button->setPosition({100.0f, 100.0f});
    b.parent->addChild(button);
    h.runningScene()->addChild(b.parent);
    b.icon->bindNode(button.get(), b.parent.get());
    return b;
}

engine::Node* iconNode(const BoundIcon& b) {
    return b.icon->getIconNode();
}

} // namespace

TEST(LayerJackpotIconTest, BindingTurnsFiveTicketsIntoOneFreeDrop) {
    const struct {
        int tickets;
        int dropsAfter;
        int ticketsAfter;
        bool badge;
    } cases[] = {{4, 0, 4, false}, {5, 1, 0, true}, {7, 1, 0, true}};
    // Seven tickets give the same result as five: one drop and nothing left, so the two above five
    // are lost. The badge text follows the drop count even in the first case, where the badge is
    // hidden and reads 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        GameHarness h;
        storeEnd(nowSeconds() + 1000);
        setStoredInt("jackpot_ticket", c.tickets);
        setStoredInt("dropFreeCount", 0);
        BoundIcon b = bindIcon(h);
        EXPECT_EQ(h.storedInt("dropFreeCount"), c.dropsAfter);
        EXPECT_EQ(h.storedInt("jackpot_ticket"), c.ticketsAfter);
        EXPECT_EQ(b.icon->getBadge()->isVisible(), c.badge);
        EXPECT_EQ(b.icon->getBadgeText()->getString(), std::to_string(c.dropsAfter));
        EXPECT_TRUE(iconNode(b)->isVisible());
    }
}

// A run may have at most 172800 seconds left, which is two days. One second more counts as not
// running, just like zero: the icon hides and the text is 00:00:00. The day prefix starts at
// exactly 86400, while 86399 still reads 23:59:59.
TEST(LayerJackpotIconTest, CountdownAndVisibilityFollowTheRun) {
    const struct {
        int left;
        std::string text;
        bool visible;
    } cases[] = {{86400, "1d 00:00:00", true},
                 {86399, "23:59:59", true},
                 {172800, "2d 00:00:00", true},
                 {172801, "00:00:00", false},
                 {0, "00:00:00", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        GameHarness h;
        storeEnd(nowSeconds() + c.left);
        BoundIcon b = bindIcon(h);
        EXPECT_EQ(b.icon->getCountdownText()->getString(), c.text);
        EXPECT_EQ(iconNode(b)->isVisible(), c.visible);
    }
}

TEST(LayerJackpotIconTest, ATapOpensTheJackpotScene) {
    GameHarness h;
    storeEnd(nowSeconds() + 1000);
    BoundIcon b = bindIcon(h);
    ASSERT_TRUE(h.tap(iconNode(b)));
    EXPECT_FLOAT_EQ(iconNode(b)->getScale(), 1.0f);
    h.stepSeconds(0.7);
    SceneJackpot* jackpot = SceneJackpot::inScene(h.runningScene());
    ASSERT_NE(jackpot, nullptr);
    EXPECT_NE(h.runningScene()->getPhysicsWorld(), nullptr);
    // Opening by a tap also records the time of showing, the value that the automatic showing
    // measures its wait from.
    EXPECT_EQ(h.storedInt("last_jack_showtime"), nowSeconds());
}

TEST(LayerJackpotWinTest, TheBarFillsToTheNewCountAndFiveTicketsBecomeADrop) {
    const struct {
        int ticketsBefore;
        int place;
        std::string textBefore;
        std::string textAfter;
        int dropsAfter;
        int ticketsAfter;
    } cases[] = {
        {4, 0, "4/5", "5/5", 1, 0},
        {4, 2, "4/5", "5/5", 1, 0},
        {0, 0, "0/5", "1/5", 0, 1},
        {7, 1, "4/5", "5/5", 1, 0}, // more than five stored count as five
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticketsBefore * 10 + c.place);
        GameHarness h;
        storeEnd(nowSeconds() + 1000);
        setStoredInt("jackpot_ticket", c.ticketsBefore);
        setStoredInt("dropFreeCount", 0);
        auto panel = LayerJackpotWin::create(3, c.place);
        ASSERT_NE(panel, nullptr);
        h.runningScene()->addChild(panel);
        auto* win = dynamic_cast<LayerJackpotWin*>(panel.get());
        EXPECT_EQ(win->getTicketText()->getString(), c.textBefore);
        EXPECT_FALSE(win->getBadge()->isVisible());
        h.stepSeconds(1.0);
        // Progress measures the animation and not the fill: it ends at 1 for 1/5 as well as for
        // 5/5. The conversion is checked only after the closing delay, which depends on the place
        // in the column. The text stays at 5/5 although the stored tickets are back at 0.
        EXPECT_NEAR(win->getProgress(), 0.5f, 0.02f);
        h.stepSeconds(1.2);
        EXPECT_FLOAT_EQ(win->getProgress(), 1.0f);
        EXPECT_EQ(win->getTicketText()->getString(), c.textAfter);
        h.stepSeconds(LayerJackpotWin::closingDelay(c.place));
        EXPECT_EQ(h.storedInt("dropFreeCount"), c.dropsAfter);
        EXPECT_EQ(h.storedInt("jackpot_ticket"), c.ticketsAfter);
        EXPECT_EQ(win->getTicketText()->getString(), c.textAfter);
        EXPECT_EQ(win->getBadge()->isVisible(), c.dropsAfter > 0);
        // The fill is read from the bar itself, so this holds the marker to whatever the bar
        // shows: a full bar puts it at 222.
        const float percent = win->getBar()->getPercent();
        EXPECT_FLOAT_EQ(win->getMarker()->getPositionX(), percent / 100.0f * 222.0f);
    }
}

TEST(LayerJackpotWinTest, NoPanelAndNoTicketWhileTheJackpotDoesNotRun) {
    GameHarness h;
    storeEnd(nowSeconds() - 1);
    setStoredInt("jackpot_ticket", 2);
    // Outside a run create gives null and adds no ticket, so whoever calls it has to test the
    // result.
    EXPECT_EQ(LayerJackpotWin::create(3, 0), nullptr);
    EXPECT_EQ(h.storedInt("jackpot_ticket"), 2);
}

// --- one run through the home scene, the jackpot scene and won levels ------------------------

TEST(JackpotRunTest, StartsAtLevel26AndPlaysThroughIconSceneDropAndWonLevels) {
    GameHarness::Options options;
    // The home scene is started below by runHome, so the harness is told not to run its empty
    // scene.
    options.runEmptyScene = false;
    GameHarness h(options);
    eventHome(26, "jackpot_endTime");
    setStoredInt("jackpot_ticket", 5);
    setStoredInt("dropFreeCount", 0);
    auto home = runHome(kEnterFromStart);
    h.stepSeconds(0.1);
    ASSERT_EQ(SceneJackpot::getLeftTime(), SceneJackpot::kRunLength);
    auto* icon = dynamic_cast<LayerJackpotIcon*>(home->getChildByName("LayerJackpotIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->getIconNode()->isVisible());
    // The icon was bound while home was being built, so the five stored tickets have already
    // become the drop played below.
    EXPECT_EQ(h.storedInt("dropFreeCount"), 1);
    EXPECT_EQ(h.storedInt("jackpot_ticket"), 0);
    EXPECT_TRUE(icon->getBadge()->isVisible());

    // The icon opens the scene; the free drop is played through the real world.
    h.stepSeconds(1.0);
    ASSERT_TRUE(h.tap(icon->getIconNode()));
    h.stepSeconds(0.7);
    SceneJackpot* jackpot = SceneJackpot::inScene(h.runningScene());
    ASSERT_NE(jackpot, nullptr);
    ASSERT_TRUE(h.tap(jackpot->getDropButton()));
    double waited = 0.0;
    // The ball's fall takes no fixed time, so the loop polls for the reward and gives up after 20
    // simulated seconds.
    while (!jackpot->isRewardShown() && waited < 20.0) {
        h.stepSeconds(0.1);
        waited += 0.1;
    }
    ASSERT_TRUE(jackpot->isRewardShown());
    EXPECT_GE(jackpot->getLastPocket(), 0);
    EXPECT_LE(jackpot->getLastPocket(), 8);
    EXPECT_FALSE(jackpot->isRefundHeld());
    h.stepSeconds(2.5);
    EXPECT_FALSE(jackpot->isBusy());
    EXPECT_EQ(jackpot->getBall()->getPosition(), SceneJackpot::ballRestPosition);
    EXPECT_EQ(h.storedInt("dropFreeCount"), jackpot->getLastPocket() == 9 ? 1 : 0);

    // Close returns home.
    ASSERT_TRUE(h.tap(jackpot->getCloseButton()));
    h.stepSeconds(0.7);
    // Closing the jackpot leads to a home scene that has to be looked up again, because the
    // pointer from before need not be the running one.
    home = SceneHome::instance.lock();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(h.runningScene(), home.get());

    // Five won levels fill the widget; the fifth ticket becomes a free drop.
    const int drops = h.storedInt("dropFreeCount");
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        winALevel(h);
        // Each win adds one ticket, so the store reads 1, 2, 3, 4 and then 0, as the fifth is
        // converted at once.
        EXPECT_EQ(h.storedInt("jackpot_ticket"), level < 5 ? level : 0);
    }
    EXPECT_EQ(h.storedInt("dropFreeCount"), drops + 1);

    // After the end the icon hides; the free drops stay.
    h.advanceClock(SceneJackpot::kRunLength + 10);
    h.stepSeconds(1.1);
    home = SceneHome::instance.lock();
    icon = dynamic_cast<LayerJackpotIcon*>(home->getChildByName("LayerJackpotIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->getIconNode()->isVisible());
    EXPECT_EQ(h.storedInt("dropFreeCount"), drops + 1);
    EXPECT_EQ(LayerJackpotWin::create(3, 0), nullptr);
}
