/*
 * Covers the home-screen icon of the dream dash and the event's help layer. The icon is bound to a
 * button under a holder node and from then on drives its visibility, countdown, dice badge and tap
 * target from stored values. Tests either fill the store before binding and read the view at once,
 * or change it afterwards and step the clock until the icon catches up.
 */
#include "events/dice/dreamdash/LayerDreamIcon.h"

#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashHelp.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Keeps the button and the icon alive for the test, since bindNode receives only raw pointers.
struct BoundIcon {
    std::shared_ptr<engine::Button> node;
    std::shared_ptr<LayerDreamIcon> icon;
};

BoundIcon bindIcon(GameHarness& h) {
    auto holder = engine::Node::create();
    // The scene keeps the holder alive after this function returns; the local pointer is gone by
    // then.
    h.runningScene()->addChild(holder);
    BoundIcon bound{engine::Button::create(), LayerDreamIcon::create()};
    // The button gets a real size and place so that a harness tap has an area to hit.
    bound.node->setContentSize({100.0f, 100.0f});
    bound.node->setPosition({200.0f, 400.0f});
    holder->addChild(bound.node);
    bound.icon->bindNode(bound.node.get(), holder.get());
    return bound;
}

void runWithLeft(int left) {
    LayerDreamDash::endTime = -1;
    storeEndTime("dream_endTime", nowSeconds() + left);
}

std::string badgeText(const LayerDreamIcon& icon) {
    return dynamic_cast<engine::Text*>(icon.getDiceBadge()->getChildByName("Text"))->getString();
}

TEST(LayerDreamIconTest, TheBadgeCountsTheTicketsAsTheDiceTheyWillBecome) {
    struct Case {
        int dice;
        int tickets;
        bool badge;
        std::string text;
    };
    // Every full twelve tickets count as three dice on top of those held. For 25 tickets and 2
    // dice that is 2 * 3 + 2 = 8, with one ticket left over; 11 tickets make none, so the badge
    // hides at 0.
    const Case cases[] = {
        {0, 11, false, "0"}, {0, 12, true, "3"}, {2, 25, true, "8"}, {3, 0, true, "3"}};
    for (const Case& c : cases) {
        GameHarness h;
        // 90061 seconds are 86400 + 3600 + 60 + 1, which puts a different unit in each part of the
        // countdown.
        runWithLeft(90061);
        setStoredInt("dice_count", c.dice);
        setStoredInt("dream_ticket", c.tickets);
        BoundIcon bound = bindIcon(h);
        EXPECT_TRUE(bound.node->isVisible());
        EXPECT_EQ(bound.icon->getDiceBadge()->isVisible(), c.badge) << c.tickets;
        EXPECT_EQ(badgeText(*bound.icon), c.text) << c.tickets;
        EXPECT_EQ(bound.icon->getCountdown()->getString(), "1d 01:01:01");
    }
}

TEST(LayerDreamIconTest, ShowsAndHidesWithTheEventWithinASecond) {
    GameHarness h;
    BoundIcon bound = bindIcon(h);
    EXPECT_FALSE(bound.node->isVisible());
    // The event starts after the icon was bound, so the icon has to notice it while its button is
    // hidden.
    runWithLeft(3);
    h.stepSeconds(1.0);
    EXPECT_TRUE(bound.node->isVisible());
    EXPECT_EQ(bound.icon->getCountdown()->getString(), "00:00:02");
    h.stepSeconds(2.0);
    EXPECT_FALSE(bound.node->isVisible());
    EXPECT_EQ(bound.icon->getCountdown()->getString(), "00:00:00") << "never a negative time";
}

TEST(LayerDreamIconTest, TheFirstTapOpensTheStageMapAndLaterOnesTheBoard) {
    GameHarness h;
    runWithLeft(5000);
    BoundIcon bound = bindIcon(h);
    // Cleared so that the value read below can only come from the tap.
    SceneHome::layerToShow = 0;
    ASSERT_TRUE(h.tap(bound.node.get()));
    EXPECT_EQ(SceneHome::layerToShow, kLayerDreamDashLevel);
    EXPECT_EQ(h.soundsPlayed().back(), "wonderful/qx_pol_moment.ogg");
    // This stored flag alone separates the two taps: unset leads to the stage map, set leads to
    // the board.
    setStoredBool("showDreamDashLevelGuide", true);
    ASSERT_TRUE(h.tap(bound.node.get()));
    EXPECT_EQ(SceneHome::layerToShow, kLayerDreamDash);
}

TEST(LayerDreamDashHelpTest, ShowsTheRulesDarkerAndClosesOnce) {
    GameHarness h;
    auto help = LayerDreamDashHelp::create();
    h.runningScene()->addChild(help, 2);
    h.stepSeconds(0.1);
    engine::Node* bg = help->getRoot()->getChildByName("bg");
    // The darker layer has no name to look up, so it is found by type and opacity among the
    // children of bg.
    bool darker = false;
    for (const auto& child : bg->getChildren()) {
        darker = darker ||
                 (dynamic_cast<engine::ColorLayer*>(child.get()) && child->getOpacity() == 250);
    }
    EXPECT_TRUE(darker);
    engine::Node* panel = help->getRoot()->getChildByName("panel");
    for (const char* rule : {"rule_1", "rule_2", "rule_3"}) {
        EXPECT_FALSE(dynamic_cast<engine::Text*>(panel->getChildByName(rule))->getString().empty())
            << rule;
    }
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_close")));
    // Checked before any time passes: the button is disabled by the tap itself, so a second tap
    // during the closing cannot start it again.
    EXPECT_FALSE(dynamic_cast<engine::Button*>(panel->getChildByName("btn_close"))->isEnabled());
    h.stepSeconds(0.5);
    // The local shared pointer keeps the layer alive after the scene drops it, which makes this
    // read valid.
    EXPECT_EQ(help->getParent(), nullptr);
}

} // namespace
