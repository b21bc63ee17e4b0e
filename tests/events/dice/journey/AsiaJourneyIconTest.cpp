/*
 * Covers the journey's home-screen icon: its dice badge, the timeline that moves with it, and the
 * countdown with the limits of the event window. A fixture binds the icon on construction, and the
 * badge is read straight afterwards, so the end time and configs must be stored before the fixture
 * is built. The countdown test also puts the holder in the running scene and steps time.
 */
#include "events/dice/journey/AsiaJourneyIcon.h"
#include "engine/Node.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "JourneyTestSupport.h"

#include <string>

namespace {

struct IconFixture {
    std::shared_ptr<engine::Node> holder = engine::Node::create();
    std::shared_ptr<engine::Button> node = engine::Button::create();
    std::shared_ptr<AsiaJourneyIcon> icon = AsiaJourneyIcon::create();

    // The member initialisers have already created the three objects here, so binding can use them
    // in any order.
    IconFixture() {
        holder->addChild(node);
        icon->bindNode(node.get(), holder.get());
    }
    // Gives nullptr when the named node is not a text; the callers read the result without a
    // check.
    engine::Text* text(const char* name) const {
        return dynamic_cast<engine::Text*>(journey_test::named(node.get(), name));
    }
};

} // namespace

TEST(AsiaJourneyIconTest, BadgeShowsTheDiceAvailable) {
    const struct {
        int tickets;
        int dice;
        bool badge;
        const char* count;
    } cases[] = {{11, 0, false, "0"}, {12, 0, true, "3"}, {25, 3, true, "9"}, {0, 1, true, "1"}};
    // The badge shows the dice held plus three for each full twelve tickets: 25 tickets and 3 dice
    // give 6 + 3 = 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tickets) + "/" + std::to_string(c.dice));
        GameHarness h;
        storeEndTime("asiajourney_endtime", nowSeconds() + 1000);
        // Only the first two fields, tickets and dice, are written; the rest of the vector reads
        // as 0.
        saveConfigs(LayerAsiaJourney::kConfigKey, {c.tickets, c.dice});
        IconFixture f;
        ASSERT_TRUE(f.icon->getDiceBadge());
        EXPECT_EQ(f.icon->getDiceBadge()->isVisible(), c.badge);
        EXPECT_EQ(f.text("dice_text")->getString(), c.count);
        ASSERT_TRUE(f.icon->getTimeline());
        // It moves only with something to roll.
        EXPECT_EQ(f.icon->getTimeline()->isPlaying(), c.badge);
        EXPECT_EQ(f.icon->getTimeline()->isLooping(), c.badge);
        EXPECT_TRUE(h.missingResources().empty());
    }
}

TEST(AsiaJourneyIconTest, CountsDownInsideTheWindowOnly) {
    GameHarness h;
    storeEndTime("asiajourney_endtime", nowSeconds() + 90061);
    IconFixture f;
    h.runningScene()->addChild(f.holder);
    EXPECT_TRUE(f.node->isVisible());
    EXPECT_EQ(f.text("time_text")->getString(), formatCountdown(90061));
    h.stepSeconds(1.0);
    EXPECT_EQ(f.text("time_text")->getString(), formatCountdown(90060));
    // Hidden in the second the event ends, and while more than a run is left.
    LayerAsiaJourney::endTime = nowSeconds() + 1;
    // The end time is moved by hand without stepping the clock, so the view has to be refreshed
    // explicitly after each change.
    f.icon->refreshView();
    EXPECT_TRUE(f.node->isVisible());
    LayerAsiaJourney::endTime = nowSeconds();
    f.icon->refreshView();
    EXPECT_FALSE(f.node->isVisible());
    LayerAsiaJourney::endTime = nowSeconds() + 432001;
    f.icon->refreshView();
    EXPECT_FALSE(f.node->isVisible());
    // Exactly five days left still counts as inside the window, while one second more, as above,
    // hides the icon.
    LayerAsiaJourney::endTime = nowSeconds() + 432000;
    f.icon->refreshView();
    EXPECT_TRUE(f.node->isVisible());
}
