/*
 * Checks the home icons of the treasure wheel and the magical sale. One table runs both icon types
 * through the same steps: bind to a button, count down, ask for their screen on a tap, and hide
 * when the run is over. The icons read their time left from static end time caches, which the
 * tests reset or set directly. A second test follows the sparkle of the magical sale icon.
 */
#include "engine/Media.h"
#include "engine/Widgets.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "events/offers/wheel/MagicalSaleIcon.h"
#include "events/offers/wheel/TreasureWheelIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Takes the first child of the icon node as its layout, so bindNode must have run before this.
std::string countdownOf(engine::Node* iconNode) {
    engine::Node* layout = iconNode->getChildren().front().get();
    auto* text =
        dynamic_cast<engine::Text*>(layout->getChildByName("countdown")->getChildByName("Text"));
    return text ? text->getString() : "<none>";
}

TEST(WheelIconsTest, IconsCountDownAndAskForTheirScreen) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<NodeEventIcon>(engine::Node*, engine::Node*)> bind;
        const char* endKey;
        // Points at the static cache of the screen's class, so the loop can reset and expire
        // either event in the same way.
        int* endCache;
        int runLength;
        int layer;
    };
    const Case cases[] = {
        {"wheel",
         [](engine::Node* node, engine::Node* holder) {
             auto icon = TreasureWheelIcon::create();
             icon->bindNode(node, holder);
             return icon;
         },
         "treasure_wheel_endtime", &LayerTreasureWheel::endTime, LayerTreasureWheel::kRunLength,
         kLayerTreasureWheel},
        {"magical sale",
         [](engine::Node* node, engine::Node* holder) {
             auto icon = MagicalSaleIcon::create();
             icon->bindNode(node, holder);
             return icon;
         },
         "magical_sale_endtime", &LayerMagicalSale::endTime, LayerMagicalSale::kRunLength,
         kLayerMagicalSale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        *c.endCache = -1;
        // The cache is emptied first, so the end time stored here is the one the icon reads.
        storeEndTime(c.endKey, nowSeconds() + c.runLength);
        auto iconNode = engine::Button::create();
        iconNode->setContentSize({100.0f, 100.0f});
        iconNode->setPosition({360.0f, 640.0f});
        h.runningScene()->addChild(iconNode);
        auto icon = c.bind(iconNode.get(), h.runningScene());
        EXPECT_EQ(countdownOf(iconNode.get()), formatCountdown(c.runLength));
        h.stepSeconds(10.0);
        EXPECT_EQ(countdownOf(iconNode.get()), formatCountdown(c.runLength - 10));
        // Cleared so that a value left by the previous case cannot pass for this tap's request.
        SceneHome::layerToShow = -1;
        ASSERT_TRUE(h.tap(iconNode.get()));
        EXPECT_EQ(SceneHome::layerToShow, c.layer);
        // Over: hidden, the countdown at zero.
        *c.endCache = nowSeconds();
        h.stepSeconds(1.0);
        EXPECT_FALSE(iconNode->isVisible());
        EXPECT_EQ(countdownOf(iconNode.get()), formatCountdown(0));
        EXPECT_TRUE(h.missingResources().empty());
    }
}

TEST(WheelIconsTest, TheMagicalSaleSparkleFollowsTheMarkerEveryFrame) {
    GameHarness h;
    LayerMagicalSale::endTime = nowSeconds() + 1000;
    auto iconNode = engine::Button::create();
    h.runningScene()->addChild(iconNode);
    auto icon = MagicalSaleIcon::create();
    icon->bindNode(iconNode.get(), h.runningScene());
    ASSERT_NE(icon->getMarker(), nullptr);
    ASSERT_NE(icon->getSparkle(), nullptr);
    // The steps add up, so the positions are compared after 1, 31, 91, 191 and 366 frames, at
    // uneven points of the marker's movement.
    for (int frames : {1, 30, 60, 100, 175}) {
        SCOPED_TRACE(frames);
        h.stepFrames(frames);
        EXPECT_EQ(icon->getSparkle()->getPosition(), icon->getMarker()->getPosition());
        EXPECT_EQ(icon->getSparkle()->isVisible(), icon->getMarker()->isVisible());
    }
}

} // namespace
