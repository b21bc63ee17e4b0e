/*
 * Checks how a won level feeds the dream dash. While the event runs and fewer than twelve tickets
 * wait, the level-win popup carries a widget that adds the level's stars to the stored tickets and
 * then animates its bar to the new count. The tests therefore put the event window and the tickets
 * in the store first, open the popup or create the widget, and only then step the harness clock
 * through the slide and the fill.
 */
#include "events/dice/dreamdash/LayerDreamDashWin.h"

#include "board/LayerLevelWin.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The static end time goes back to -1 so that the event reads its window from the stored end, here
// 5000 seconds ahead.
void runDreamDash() {
    LayerDreamDash::endTime = -1;
    storeEndTime("dream_endTime", nowSeconds() + 5000);
}

// The level-win popup as the cleared board opens it; its column credits the level's stars.
LayerLevelWin* winLevel(GameHarness& h) {
    loadLocalization();
    SceneHome::fromType = kEnterFromStart;
    // Starts from zero so that the stars read after refreshView are this level's alone.
    ItemLevelStarProgress::starsCount = 0;
    LevelDataManager::setLevel(40);
    auto popup = LayerLevelWin::create();
    h.runningScene()->addChild(popup, 0, getEncString(2998));
    popup->refreshView();
    return popup.get();
}

// Returns nullptr when the popup carries no widget, which is how the tests tell that the event
// took no part. The pointer is borrowed and lives as long as the popup stays in the scene.
LayerDreamDashWin* widgetOf(LayerLevelWin* popup) {
    return popup->getChildByName<LayerDreamDashWin>(getEncString(3565));
}

std::string badgeText(LayerDreamDashWin* widget) {
    return dynamic_cast<engine::Text*>(widget->getDiceBadge()->getChildByName("Text"))->getString();
}

TEST(LayerDreamDashWinTest, TheLevelWinAddsTheStarsWhileFewerThanTwelveTicketsWait) {
    struct Case {
        const char* name;
        bool running;
        int tickets;
        bool shown;
        int ticketsAfter;
    };
    // Eleven tickets are one short of a full bar, so the three stars still go in and 14 are
    // stored, past twelve. With twelve waiting, or with no event, the count stays as it was.
    const Case cases[] = {
        {"11 tickets", true, 11, true, 14},
        {"12 tickets wait for the board", true, 12, false, 12},
        {"not running", false, 3, false, 3},
    };
    for (const Case& c : cases) {
        GameHarness h;
        if (c.running) {
            runDreamDash();
        }
        setStoredInt("dream_ticket", c.tickets);
        LayerLevelWin* popup = winLevel(h);
        const int stars = ItemLevelStarProgress::getStars();
        ASSERT_EQ(stars, 3) << "the popup credits the level's full stars";
        EXPECT_EQ(widgetOf(popup) != nullptr, c.shown) << c.name;
        EXPECT_EQ(LayerDreamDash::getTickets(), c.ticketsAfter) << c.name;
        if (c.shown) {
            EXPECT_EQ(widgetOf(popup)->getPosition().x,
                      LayerLevelWin::eventPanelPosition(0).x + 720.0f)
                << "slides in from the right";
            // The start position has to be read before this step, because two seconds are enough
            // for the slide to end at the panel's place.
            h.stepSeconds(2.0);
            EXPECT_EQ(widgetOf(popup)->getPosition(), LayerLevelWin::eventPanelPosition(0));
        }
    }
}

TEST(LayerDreamDashWinTest, TheBarRunsPastAFullBarAndStartsAgain) {
    GameHarness h;
    runDreamDash();
    setStoredInt("dream_ticket", 10);
    setStoredInt("dice_count", 2);
    LayerDreamDashWin* widget = widgetOf(winLevel(h));
    ASSERT_NE(widget, nullptr);
    engine::LoadingBar* bar = widget->getBar();
    EXPECT_NEAR(bar->getPercent(), 83.333f, 0.01f);
    EXPECT_EQ(widget->getProgressText()->getString(), "10/12");
    EXPECT_EQ(badgeText(widget), "2");
    // Ten tickets and three stars are already 13 in the store, while the text still reads 10/12.
    EXPECT_EQ(LayerDreamDash::getTickets(), 13) << "stored before anything moves";

    // After the start delay, 100 - 83.3 of 25 points take 0.6667 s: at 0.5 s the bar is near
    // full, then it restarts from empty and reaches 8.33 % a third of a second later.
    h.stepSeconds(0.7833 + 0.5);
    EXPECT_GT(bar->getPercent(), 95.0f);
    EXPECT_GT(widget->getMarker()->getPositionX(), 210.0f);
    h.stepSeconds(0.3);
    EXPECT_LT(bar->getPercent(), 8.34f);
    EXPECT_LT(widget->getMarker()->getPositionX(), 18.6f);
    h.stepSeconds(0.5);
    // Thirteen tickets are one full bar and one over, so the bar rests at 1/12, or 8.333 %.
    EXPECT_NEAR(bar->getPercent(), 8.333f, 0.01f);
    EXPECT_NEAR(widget->getMarker()->getPositionX(), 18.5f, 0.01f);
    EXPECT_EQ(widget->getProgressText()->getString(), "1/12");
    EXPECT_EQ(badgeText(widget), "5") << "the dice held plus the bar's three";
    EXPECT_EQ(LayerDreamDash::getDiceCount(), 2) << "the board turns the tickets into dice";
}

TEST(LayerDreamDashWinTest, AFillWithinTheBarAndCountsThatMoveNothing) {
    struct Case {
        int tickets;
        int stars;
        float before;
        float after;
        bool moves;
    };
    // One star fills 1/12 of an empty bar. Twelve stars on four tickets make 16, which leaves the
    // same 4/12 after a full bar, so the bar stands still although the tickets are stored.
    const Case cases[] = {
        {0, 1, 0.0f, 8.333f, true},
        {4, 0, 33.333f, 33.333f, false},
        {4, 12, 33.333f, 33.333f, false},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number, so 412 means four tickets and twelve stars.
        SCOPED_TRACE(c.tickets * 100 + c.stars);
        GameHarness h;
        runDreamDash();
        setStoredInt("dream_ticket", c.tickets);
        auto widget = std::static_pointer_cast<LayerDreamDashWin>(
            LayerDreamDashWin::createForLevelWin(c.stars, 0));
        ASSERT_NE(widget, nullptr);
        h.runningScene()->addChild(widget);
        EXPECT_EQ(LayerDreamDash::getTickets(), c.tickets + c.stars);
        EXPECT_NEAR(widget->getBar()->getPercent(), c.before, 0.01f);
        h.stepSeconds(0.7833 + 0.5);
        const float half = widget->getBar()->getPercent();
        // The one-point margin keeps rounding from passing as movement.
        EXPECT_EQ(half > c.before + 1.0f, c.moves);
        h.stepSeconds(1.0);
        EXPECT_NEAR(widget->getBar()->getPercent(), c.after, 0.01f);
    }
}

} // namespace
