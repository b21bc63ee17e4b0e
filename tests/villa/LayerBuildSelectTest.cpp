/*
 * Drives the item selection popup through the home scene: the state is stored first, the scene is
 * opened on it, and buttons are tapped as a player would. A purchase must then show in the star
 * balance and in the stored config, and leads either to the style panel or to the popup for too
 * few stars. The last test reads the home scene's build button, which sums up the same stored
 * state. Each case gets its own harness, so nothing carries over from one row to the next.
 */
#include "villa/LayerBuildSelect.h"

#include "BuildAreaFixture.h"
#include "foundation/Localization.h"
#include "villa/LayerBuildNotEnough.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace buildarea;

TEST(LayerBuildSelectTest, OffersTheNextUnbuiltItemsInTheAreasOrder) {
    // The area 0 rows together trace its order: 3 alone, then 17, 18, 0, then 1, 2, 4, 5. Area 1
    // goes by rising index, so with 0, 2 and 5 built it offers 1, 3 and 4.
    const struct {
        const char* name;
        int area;
        std::vector<int> built;
        std::vector<int> offered; // the visible panels' items
        const char* progress;
    } cases[] = {
        {"a fresh area 0 offers item 3 alone", 0, {}, {3}, "0/19"},
        {"then 17, 18 and 0", 0, {3}, {17, 18, 0}, "1/19"},
        {"on down the order", 0, {3, 17, 18, 0, 1}, {2, 4, 5}, "5/19"},
        {"area 1 offers 0, 1 and 2", 1, {}, {0, 1, 2}, "0/15"},
        {"then the lowest unbuilt", 1, {0, 2, 5}, {1, 3, 4}, "3/15"},
        {"two left", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {13, 14}, "13/15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(noScene());
        storeState(configsWith(c.area, c.built), 0);
        auto home = openHome(h);
        LayerBuildSelect* select = openSelect(h, *home);
        ASSERT_NE(select, nullptr);
        std::vector<int> offered;
        for (int slot = 0; slot < LayerBuildSelect::kSlots; ++slot) {
            // Candidates are read only for visible panels, so with two items left the result has
            // two entries instead of one per slot.
            if (select->getPanel(slot)->isVisible()) {
                offered.push_back(select->getCandidates()[static_cast<std::size_t>(slot)]);
                const std::string cost = c.area == 0 ? "3" : "6";
                EXPECT_EQ(textChild(select->getBuildButton(slot))->getString(), cost);
            }
        }
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(select->getProgressText()->getString(), c.progress);
    }
}

TEST(LayerBuildSelectTest, TheStarsPayTheItemOrTheNotEnoughPopupOffersTheNextLevel) {
    // Each area is tried at its exact price and one star below it: 3 and 2 in area 0, 6 and 5 in
    // area 1.
    const struct {
        const char* name;
        int area;
        int stars;
        bool bought;
        int starsAfter;
    } cases[] = {
        {"exactly 3 stars in area 0", 0, 3, true, 0},
        {"2 stars in area 0", 0, 2, false, 2},
        {"5 stars in area 1", 1, 5, false, 5},
        {"6 stars in area 1", 1, 6, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(noScene());
        storeState(configsWith(c.area, {}), c.stars);
        auto home = openHome(h);
        LayerBuildSelect* select = openSelect(h, *home);
        ASSERT_NE(select, nullptr);
        // With nothing built the first slot holds item 3 in area 0 and item 0 in area 1.
        const int item = select->getCandidates()[0];
        ASSERT_TRUE(h.tap(select->getBuildButton(0)));
        // Paid at the tap, before any star has flown.
        EXPECT_EQ(LayerVilla::getStars(), c.starsAfter);
        // Reads the stored text back instead of asking the layer, which shows that the purchase
        // was already saved at the tap. A new item is stored as 1 until a style is confirmed.
        const std::vector<int> stored = parseBuildConfig(h.storedString(kBuildConfigKey));
        EXPECT_EQ(buildItemValue(stored, c.area, item), c.bought ? 1 : 0);
        if (c.bought) {
            // Both buttons are off while the stars fly, so a second tap can neither buy again nor
            // close the popup.
            EXPECT_FALSE(select->getBuildButton(0)->isEnabled());
            EXPECT_FALSE(select->getCloseButton()->isEnabled());
            // Six stars in area 1 take 1.7 s to fly; the style panel comes 2/3 s later.
            h.stepSeconds(3.0);
            EXPECT_EQ(home->getChildByName(LayerBuildSelect::kNodeName), nullptr);
            LayerBuild* build = buildLayer(*home);
            EXPECT_EQ(build->getSelectedItem(), item);
            EXPECT_TRUE(panelShown(build->getStylePanel()));
            EXPECT_FALSE(panelShown(build->getBottomPanel()));
            EXPECT_EQ(home->getChildByName(LayerBuildNotEnough::kNodeName), nullptr);
            continue;
        }
        // No time is stepped between the tap and this lookup, so the popup has to be created by
        // the tap itself.
        auto* notEnough = home->getChildByName<LayerBuildNotEnough>(LayerBuildNotEnough::kNodeName);
        ASSERT_NE(notEnough, nullptr);
        h.stepSeconds(0.5);
        EXPECT_EQ(home->getChildByName(LayerBuildSelect::kNodeName), nullptr);
        // The level start must wait for the next button; checked here so that finding it after the
        // tap below proves the button opened it.
        EXPECT_EQ(home->getChildByName(getEncString(SceneHome::kLevelStartEntry)), nullptr);
        ASSERT_TRUE(h.tap(notEnough->getNextButton()));
        h.stepSeconds(0.5);
        EXPECT_EQ(home->getChildByName(LayerBuildNotEnough::kNodeName), nullptr);
        EXPECT_NE(home->getChildByName(getEncString(SceneHome::kLevelStartEntry)), nullptr);
    }
}

TEST(LayerBuildSelectTest, TheNotEnoughPopupsCloseButtonOnlyCloses) {
    GameHarness h(noScene());
    // Five stars are one short of area 1's price of 6, which is what brings up the popup.
    storeState(configsWith(1, {}), 5);
    auto home = openHome(h);
    LayerBuildSelect* select = openSelect(h, *home);
    // The && keeps a null popup from being dereferenced and fails the assertion instead.
    ASSERT_TRUE(select && h.tap(select->getBuildButton(0)));
    auto* notEnough = home->getChildByName<LayerBuildNotEnough>(LayerBuildNotEnough::kNodeName);
    ASSERT_NE(notEnough, nullptr);
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(notEnough->getCloseButton()));
    h.stepSeconds(0.5);
    EXPECT_EQ(home->getChildByName(LayerBuildNotEnough::kNodeName), nullptr);
    EXPECT_EQ(home->getChildByName(getEncString(SceneHome::kLevelStartEntry)), nullptr);
}

TEST(NodeBuildButtonTest, ShowsTheAreasNumberProgressAndAffordableItems) {
    // The percentage is expected whole: 4 of 19 is 21.05 and shows as 21. The badge counts
    // affordable items, so 7 stars at 3 each give 2, and 12 stars at 6 each also give 2. With none
    // affordable it is hidden.
    const struct {
        int area;
        std::vector<int> built;
        int stars;
        const char* number;
        const char* progress;
        float percent;
        const char* badge; // empty: hidden
    } cases[] = {
        {0, {}, 7, " 6", "0/19", 0.0f, "2"},
        {0, {3, 17, 18, 0}, 0, " 6", "4/19", 21.0f, ""},
        {1, {0, 1, 2}, 12, " 7", "3/15", 20.0f, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        GameHarness h(noScene());
        storeState(configsWith(c.area, c.built), c.stars);
        auto home = openHome(h);
        NodeBuildButton* button = buildButton(*home);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getLabel()->getString(), getStringById(292) + c.number);
        EXPECT_EQ(button->getProgressText()->getString(), c.progress);
        EXPECT_FLOAT_EQ(button->getBar()->getPercent(), c.percent);
        EXPECT_EQ(button->getBadge()->isVisible(), std::string(c.badge) != "");
        // The text is compared only while the badge shows; what a hidden badge holds does not
        // matter.
        if (button->getBadge()->isVisible()) {
            EXPECT_EQ(button->getBadgeText()->getString(), c.badge);
        }
    }
}

} // namespace
