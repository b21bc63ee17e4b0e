/*
 * Checks the star chest and level chest icons, which count progress towards a threshold and open a
 * chest popup when it is reached. Both are bound to the same layout through one template helper,
 * so the checks read alike for either. Stored progress and discounts go in first, binding turns
 * them into a threshold and a view, and a tap then either opens the chest or shows a tip with the
 * progress. The base thresholds are static and shared between tests.
 */
#include "foundation/ItemLevelChestIcon.h"
#include "foundation/ItemStarChestIcon.h"

#include "support/GameHarness.h"

#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerChestOpen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kLayout = "lead/hud/chest_icon.csb";

// Pairs an icon with the layout it drives and reads the view by node path. The text and bar
// readers dereference their casts unchecked, so they need the paths of this layout.
template <class Icon> struct BoundIcon {
    std::shared_ptr<engine::Node> root;
    std::shared_ptr<Icon> icon;

    engine::Node* find(const char* path) const { return root->findPath(path); }
    std::string countText() const {
        return dynamic_cast<engine::Text*>(find("tip/progress/Text"))->getString();
    }
    float barPercent() const {
        return dynamic_cast<engine::LoadingBar*>(find("tip/progress/bar"))->getPercent();
    }
    // Null while no guide is shown: the guide is a child that the tests expect to appear and
    // disappear, not a fixed node of the layout that is merely hidden.
    engine::Node* guide() const { return find("button")->getChildByName("guide"); }
    // Takes the holder's first child to be the chest's skeleton, so it is valid only once the
    // holder has been filled. The name returned is that of the animation on track 0.
    std::string chestAnimation() const {
        auto* holder = find("button/holder");
        auto* chest = dynamic_cast<engine::SkeletonNode*>(holder->getChildren().front().get());
        return chest->getCurrentAnimation(0);
    }
};

// Progress and discount must be stored before this call, as the tests read the view right after
// it. Two icons in one scene need different positions, or a tap would not tell them apart.
template <class Icon> BoundIcon<Icon> bindIcon(GameHarness& h, engine::Vec2 at = {200, 900}) {
    BoundIcon<Icon> b;
    b.root = engine::loadLayout(kLayout);
    b.root->setPosition(at);
    h.runningScene()->addChild(b.root);
    b.icon = Icon::create();
    b.icon->bindNode(b.root.get(), h.runningScene());
    return b;
}

// The percentage is stored as if it were the number of items owned, under a key ending in the
// item's enum value.
void setDiscount(GameItem kind, int percent) {
    setStoredInt("booster_count" + std::to_string(static_cast<int>(kind)), percent);
}

} // namespace

// From a base of 20, a discount of 25 percent leaves 15 and 95 percent leaves 1. At 99 percent the
// 0.2 left is raised to 1, as are the results at 100 and 150, so a threshold never reaches zero. A
// negative discount counts as none. A stored versions value of 2 lowers only the level chest, from
// 15 to 7 at 25 percent, and leaves the undiscounted 20 alone.
TEST(ItemChestIconTest, ThresholdsUnderDiscountsUpToAndBeyondAHundredPercent) {
    struct Case {
        int percent;
        int versions;
        int star;
        int level;
    };
    const Case cases[] = {
        {0, 100, 20, 20}, {25, 100, 15, 15}, {50, 100, 10, 10},  {90, 100, 2, 2}, {95, 100, 1, 1},
        {99, 100, 1, 1},  {100, 100, 1, 1},  {150, 100, 1, 1},   {0, 2, 20, 20},  {25, 2, 15, 7},
        {91, 2, 1, 1},    {100, 1, 1, 1},    {-30, 100, 20, 20},
    };
    for (const Case& c : cases) {
        GameHarness h;
        // Both bases are static, so they are set again for each row instead of relying on what
        // earlier code left in them.
        ItemStarChestIcon::starNeeded = 20;
        ItemLevelChestIcon::levelNeeded = 20;
        setStoredInt("versions", c.versions);
        setDiscount(GameItem::PercentStarChestDiscount, c.percent);
        setDiscount(GameItem::PercentLevelChestDiscount, c.percent);
        EXPECT_EQ(ItemStarChestIcon::computeThreshold(), c.star) << c.percent << " " << c.versions;
        EXPECT_EQ(ItemLevelChestIcon::computeThreshold(), c.level)
            << c.percent << " " << c.versions;
    }
}

// No icon is bound here, so the static counting has to work from the initial threshold alone. 26
// levels are added in total but the store stops at 20, and taking away 50 stops at 0.
TEST(ItemChestIconTest, AProcessWithoutAHomeSceneCountsWonLevelsUpToTwenty) {
    GameHarness h;
    EXPECT_EQ(ItemLevelChestIcon::levelNeeded, 20) << "set when the process starts";
    ItemLevelChestIcon::addLevels(1);
    EXPECT_EQ(h.storedInt("level_chest_level"), 1);
    for (int i = 0; i < 25; ++i) {
        ItemLevelChestIcon::addLevels(1);
    }
    EXPECT_EQ(h.storedInt("level_chest_level"), 20);
    ItemLevelChestIcon::addLevels(-50);
    EXPECT_EQ(h.storedInt("level_chest_level"), 0);
}

TEST(ItemChestIconTest, ADiscountedStarChestShowsItsProgress) {
    GameHarness h;
    setDiscount(GameItem::PercentStarChestDiscount, 25);
    setStoredInt("star_chest_star", 10);
    auto b = bindIcon<ItemStarChestIcon>(h);
    EXPECT_EQ(b.countText(), "10/15");
    // 10 of 15 is 66.67 percent; the bar gets the whole number below it.
    EXPECT_FLOAT_EQ(b.barPercent(), 66.0f);
    EXPECT_TRUE(b.find("button/discount_badge")->isVisible());
    EXPECT_TRUE(b.find("tip/progress")->isVisible());
    EXPECT_FALSE(b.find("button/mark")->isVisible());
    EXPECT_FALSE(b.find("tip/btn_open")->isVisible());
    EXPECT_TRUE(b.find("button/star_fill")->isVisible());
    EXPECT_EQ(b.guide(), nullptr);
    EXPECT_EQ(b.chestAnimation(), "idle");
    EXPECT_EQ(h.runningScene()->getChildByName("ItemStarChestIcon"), b.icon.get());
}

// Follows a full chest through opening: mark, open button and guide replace the progress view, and
// the tap empties the count, so the view falls back to its idle state.
TEST(ItemChestIconTest, AFullChestShowsItsGuideOnceAndOpensEmptied) {
    GameHarness h;
    setStoredInt("star_chest_star", 20);
    auto b = bindIcon<ItemStarChestIcon>(h);
    EXPECT_TRUE(b.find("button/mark")->isVisible());
    EXPECT_TRUE(b.find("tip/btn_open")->isVisible());
    EXPECT_FALSE(b.find("tip/progress")->isVisible());
    EXPECT_FALSE(b.find("button/star_fill")->isVisible());
    ASSERT_NE(b.guide(), nullptr);
    EXPECT_EQ(b.chestAnimation(), "standby");
    // Repeated refreshes of a full chest must find the guide already there and not add another.
    b.icon->refreshView();
    b.icon->refreshView();
    int guides = 0;
    for (const auto& child : b.find("button")->getChildren()) {
        guides += child->getName() == "guide";
    }
    EXPECT_EQ(guides, 1);

    h.tap(b.find("button"));
    auto* popup = dynamic_cast<LayerChestOpen*>(h.runningScene()->getChildByName("layerChestOpen"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getChestType(), LayerChestOpen::kPurpleChest);
    EXPECT_EQ(h.storedInt("star_chest_star"), 0);
    // This stored flag keeps the guide away for good, even when the chest is full again at the end
    // of this test.
    EXPECT_EQ(h.storedInt("star_chest_guide"), 1);
    EXPECT_EQ(b.guide(), nullptr);
    EXPECT_EQ(b.chestAnimation(), "idle");

    // A second tap finds the chest no longer full.
    popup->removeFromParent();
    h.tap(b.find("button"));
    EXPECT_EQ(h.runningScene()->getChildByName("layerChestOpen"), nullptr);
    // Fills the chest again so that the missing guide can only be due to the stored flag, not to a
    // chest that is not full.
    setStoredInt("star_chest_star", 20);
    b.icon->refreshView();
    EXPECT_EQ(b.guide(), nullptr) << "the guide never returns";
    EXPECT_TRUE(h.missingResources().empty()) << h.missingResources().front();
}

// What remains after opening is held between 0 and the threshold of 15. For the star chest, 18
// less 20 becomes 0, and 40 less 20 is 20, cut to 15. For the level chest, 18 less 15 leaves 3,
// and 40 less 15 is 25, cut to 15.
TEST(ItemChestIconTest, ACountAboveALoweredThresholdStillOpens) {
    struct Case {
        bool star;
        int stored;
        int after;
    };
    // Threshold 15: the star chest drops 20, the level chest keeps the excess over 15.
    const Case cases[] = {{true, 18, 0}, {true, 40, 15}, {false, 18, 3}, {false, 40, 15}};
    for (const Case& c : cases) {
        GameHarness h;
        ItemStarChestIcon::starNeeded = 20;
        ItemLevelChestIcon::levelNeeded = 20;
        setStoredInt("versions", 100);
        setDiscount(GameItem::PercentStarChestDiscount, 25);
        setDiscount(GameItem::PercentLevelChestDiscount, 25);
        const char* key = c.star ? "star_chest_star" : "level_chest_level";
        setStoredInt(key, c.stored);
        std::shared_ptr<engine::Node> root;
        if (c.star) {
            // Only the layout is kept; the handle on the icon goes with the temporary. The tap
            // below works because the running scene holds the icon as a child.
            root = bindIcon<ItemStarChestIcon>(h).root;
        } else {
            root = bindIcon<ItemLevelChestIcon>(h).root;
        }
        h.tap(root->getChildByName("button"));
        auto* popup =
            dynamic_cast<LayerChestOpen*>(h.runningScene()->getChildByName("layerChestOpen"));
        ASSERT_NE(popup, nullptr) << c.stored;
        EXPECT_EQ(popup->getChestType(), c.star ? 1 : 0);
        EXPECT_EQ(h.storedInt(key), c.after) << c.star << " " << c.stored;
    }
}

// The first star fills the chest and the second is dropped. Two calls in a row must also leave the
// button at exactly its normal size once the animation has ended.
TEST(ItemChestIconTest, AddStarNeverPassesTheThreshold) {
    GameHarness h;
    setStoredInt("star_chest_star", 19);
    auto b = bindIcon<ItemStarChestIcon>(h);
    b.icon->addStar();
    b.icon->addStar();
    EXPECT_EQ(h.storedInt("star_chest_star"), 20);
    EXPECT_EQ(b.countText(), "20/20");
    h.stepSeconds(0.25);
    EXPECT_FLOAT_EQ(b.find("button")->getScale(), 1.0f);
}

// Neither chest is full, so a tap on either shows its tip. The unrelated button lies well away
// from both icons and counts releases, which proves that closing a tip does not swallow the touch.
TEST(ItemChestIconTest, AnyTouchClosesAnOpenTipAndStillReachesItsTarget) {
    GameHarness h;
    setStoredInt("level_chest_level", 3);
    auto level = bindIcon<ItemLevelChestIcon>(h, {500, 900});
    auto star = bindIcon<ItemStarChestIcon>(h, {200, 900});
    EXPECT_EQ(level.countText(), "3/20");
    auto other = engine::Button::create();
    other->setContentSize({80, 80});
    other->setPosition(360, 200);
    int released = 0;
    other->addTouchEventListener([&](engine::Widget*, engine::TouchEventType type) {
        released += type == engine::TouchEventType::Ended;
    });
    h.runningScene()->addChild(other);

    h.tap(level.find("button"));
    EXPECT_TRUE(level.icon->isTipShown());
    EXPECT_TRUE(level.find("tip")->isVisible());
    h.tap(other.get());
    // The tip counts as closed at once, while its node may stay visible until the closing
    // animation ends; hence the wait before the visibility check.
    EXPECT_FALSE(level.icon->isTipShown());
    EXPECT_EQ(released, 1);
    h.stepSeconds(0.4);
    EXPECT_FALSE(level.find("tip")->isVisible());

    // The star chest's tip closes the level chest's; it closes by itself after 2.5 s.
    level.icon->refreshView();
    h.tap(level.find("button"));
    ASSERT_TRUE(level.icon->isTipShown());
    h.tap(star.find("button"));
    EXPECT_TRUE(star.icon->isTipShown());
    EXPECT_FALSE(level.icon->isTipShown());
    // Just past the 2.5 seconds after which a tip closes without a touch.
    h.stepSeconds(2.6);
    EXPECT_FALSE(star.icon->isTipShown());
}
