/*
 * Checks the journey panel shown after a won level, which credits the won stars as tickets and
 * animates a bar of 12 towards the new total. The first two tests create the panel directly from a
 * stored state and an end time; the last one lets LayerLevelWin create it. The credit is made at
 * creation while the text still shows the old value, so tickets can be read at once but the final
 * display only after stepping the time.
 */
#include "events/dice/journey/LayerAsiaJourneyLevelWin.h"
#include "board/LayerLevelWin.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "JourneyTestSupport.h"

#include <string>
#include <vector>

using journey_test::named;
using journey_test::textOf;

namespace {

// The end time is a static set beside the saved configs, and 1000 s ahead means that the journey
// runs. A test of an ended journey must change endTime after this call, which would otherwise
// overwrite it.
void storeJourney(int tickets, int dice) {
    std::vector<int> configs(kJourneyConfigCount, 0);
    configs[kJourneyTickets] = tickets;
    configs[kJourneyDice] = dice;
    configs[kJourneyLastFace] = 7;
    configs[kJourneyTaskEnd] = nowSeconds() + 1000;
    configs[kJourneyTaskTarget] = 30;
    saveConfigs(LayerAsiaJourney::kConfigKey, configs);
    LayerAsiaJourney::endTime = nowSeconds() + 1000;
}

// Null when create gives no panel, and then nothing is added. Otherwise the scene holds the panel
// after the local pointer ends, so the result stays valid while the panel is in the scene.
LayerAsiaJourneyLevelWin* showPanel(GameHarness& h, int stars) {
    auto panel = LayerAsiaJourneyLevelWin::create(stars, 0);
    if (panel) {
        h.runningScene()->addChild(panel);
    }
    return dynamic_cast<LayerAsiaJourneyLevelWin*>(panel.get());
}

} // namespace

// Tickets are kept as a total while the bar shows the remainder by 12: 10 + 3 gives 13 and shows
// 1/12. Reaching or passing 12 brings 3 dice, and the badge stays hidden at 0 dice.
TEST(LayerAsiaJourneyLevelWinTest, CreditsTheStarsAndAnimatesTheTicketBar) {
    const struct {
        int tickets;
        int dice;
        int stars;
        std::string textBefore;
        bool badgeBefore;
        float percentMidway; // 1.2 s in; -1 when it is not checked
        int ticketsAfter;
        std::string textAfter;
        std::string badgeAfter;
        float percentAfter;
    } cases[] = {
        {10, 0, 3, "10/12", false, -1.0f, 13, "1/12", "3", 100.0f / 12.0f},
        {9, 0, 3, "9/12", false, -1.0f, 12, "0/12", "3", 0.0f},
        {0, 0, 0, "0/12", false, 0.0f, 0, "0/12", "0", 0.0f},
        {2, 1, 2, "2/12", true, -1.0f, 4, "4/12", "1", 100.0f / 3.0f},
    };
    for (const auto& c : cases) {
        // Gives the rows distinct numbers: 103, 93, 0 and 22.
        SCOPED_TRACE(c.tickets * 10 + c.stars);
        GameHarness h;
        storeJourney(c.tickets, c.dice);
        LayerAsiaJourneyLevelWin* panel = showPanel(h, c.stars);
        ASSERT_TRUE(panel);
        EXPECT_EQ(LayerAsiaJourney::getTickets(), c.ticketsAfter);
        EXPECT_EQ(textOf(panel, "ticket_text"), c.textBefore);
        EXPECT_EQ(panel->getBadge()->isVisible(), c.badgeBefore);
        h.stepSeconds(1.2);
        if (c.tickets == 10) {
            // Still on the way up to the full bar.
            EXPECT_GT(panel->getBar()->getPercent(), 100.0f * 10 / 12);
        }
        h.stepSeconds(2.0);
        EXPECT_EQ(textOf(panel, "ticket_text"), c.textAfter);
        EXPECT_EQ(textOf(panel, "dice_count"), c.badgeAfter);
        EXPECT_EQ(panel->getBadge()->isVisible(), c.badgeAfter != "0");
        EXPECT_NEAR(panel->getBar()->getPercent(), c.percentAfter, 0.01f);
        // The marker follows the fill over a width of 222, so 100/12 percent puts it at 18.5 and
        // 100/3 percent at 74.
        EXPECT_NEAR(panel->getMarker()->getPositionX(), c.percentAfter / 100.0f * 222.0f, 0.1f);
        EXPECT_TRUE(h.missingResources().empty());
    }
}

TEST(LayerAsiaJourneyLevelWinTest, NoPanelWhileTheJourneyDoesNotRun) {
    GameHarness h;
    storeJourney(5, 0);
    // One second past the end is enough to stop the panel, and the 3 stars must then not be
    // credited.
    LayerAsiaJourney::endTime = nowSeconds() - 1;
    EXPECT_FALSE(showPanel(h, 3));
    EXPECT_EQ(LayerAsiaJourney::getTickets(), 5);
}

TEST(LayerAsiaJourneyLevelWinTest, TheLevelWinColumnCreditsTheWonStarsOnce) {
    GameHarness h;
    storeJourney(5, 0);
    LevelDataManager::setLevel(10);
    auto popup = LayerLevelWin::create();
    h.runningScene()->addChild(popup, 0, "LayerLevelWin");
    popup->refreshView();
    h.stepSeconds(3.0);
    auto* panel = popup->getChildByName(LayerAsiaJourneyLevelWin::kNodeName);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getPosition(), LayerLevelWin::eventPanelPosition(0));
    // The stored 5 tickets and three stars give 8; a second credit during the refresh would show
    // as 11.
    EXPECT_EQ(LayerAsiaJourney::getTickets(), 8);
    EXPECT_EQ(textOf(panel, "ticket_text"), "8/12");
}
