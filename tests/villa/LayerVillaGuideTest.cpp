/*
 * Plays the villa guide from arrival on the home scene to its last step and checks both what shows
 * and what gets stored. A test writes villa progress first, arrives home through the shared
 * harness and then looks for the guide among the scene's children. From there, taps on the next
 * and buy buttons drive it, while stepping the harness clock carries animations and touch locks
 * forward. The guide, the villa view and the home scene are checked together, because one purchase
 * changes the stored stars, the view's panel and the scene's arrival queue.
 */
#include "villa/LayerVillaGuide.h"

#include "engine/Director.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "villa/LayerVilla.h"
#include "villa/VillaHome.h"
#include "villa/VillaRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The first villa guide's player: villa on screen with its earlier villas done, the stars, and
// whether the guide was already seen.
struct GuideState {
    int villa = 0;
    // Three is the lowest star count at which the guide opens, so the default state is one that
    // shows it.
    int stars = 3;
    bool seen = false;
};

// Writes the progress before entering home, so that the scene comes up on the wanted villa. With
// villa 2, villas 0 and 1 are stored as unlocked, complete and full, while villa 2 is only
// unlocked and its placed count is left unwritten.
std::shared_ptr<SceneHome> arrive(GameHarness& h, const GuideState& state,
                                  EnterLevelFromType from = kEnterFromStart) {
    setStoredInt("maxPetIndex", state.villa);
    for (int v = 0; v < state.villa; ++v) {
        setStoredBool(villaKey("unlock_pet_%d", v), true);
        setStoredBool(villaKey("complete_pet_%d", v), true);
        setStoredInt(villaKey("furnitureIndex_%d", v), villaPieceCount(v));
    }
    setStoredBool(villaKey("unlock_pet_%d", state.villa), true);
    return arriveHome(h, state.stars, state.seen, from);
}

// Returns a raw pointer that the scene owns, or null when no guide is up. Search again after a
// guide may have closed instead of reusing an older pointer.
LayerVillaGuide* guideOn(SceneHome& home) {
    for (const auto& child : home.getChildren()) {
        if (auto* guide = dynamic_cast<LayerVillaGuide*>(child.get())) {
            return guide;
        }
    }
    return nullptr;
}

// Looks at direct children only; a layer opened twice under the same name gives 2.
int childrenNamed(engine::Node* parent, const std::string& name) {
    int n = 0;
    for (const auto& child : parent->getChildren()) {
        n += child->getName() == name ? 1 : 0;
    }
    return n;
}

} // namespace

// --- showing once ----------------------------------------------------------------------------

TEST(LayerVillaGuideTest, TheGuideOpensOnceWithMoreThanTwoStarsAtTheMarker) {
    const struct {
        GuideState state;
        bool shown;
    } cases[] = {{{0, 2, false}, false}, {{0, 3, false}, true}, {{0, 9, true}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state.stars);
        GameHarness h(villaHarnessOptions());
        auto home = arrive(h, c.state);
        LayerVillaGuide* guide = guideOn(*home);
        ASSERT_EQ(guide != nullptr, c.shown);
        // Cases without a guide end here, as the checks below read through the pointer.
        if (!guide) {
            continue;
        }
        // The flag is already stored while the guide is on its first step, so showing the guide
        // sets it, not finishing it.
        EXPECT_TRUE(getStoredBool("firstClearHouse", false));
        EXPECT_EQ(guide->getStep(), 1);
        EXPECT_EQ(guide->getRoot()->getPosition(), engine::Vec2(360.0f, 640.0f));
        EXPECT_EQ(guide->getHand()->getPosition(), engine::Vec2(365.0f, -348.0f));
        EXPECT_EQ(guide->getText()->getString(), getStringById(LayerVillaGuide::kMarkerStepRow));
        EXPECT_TRUE(guide->getNextButton()->isVisible());
        EXPECT_FALSE(guide->getBuyButton()->isVisible());
        EXPECT_EQ(guide->getPet()->getCurrentAnimation(), "idle1");
        auto* skipText = dynamic_cast<engine::Text*>(
            childByEntry(guide->getSkipButton(), LayerVillaGuide::kSkipTextEntry));
        ASSERT_NE(skipText, nullptr);
        EXPECT_EQ(skipText->getString(), getStringById(LayerVillaGuide::kSkipRow) + " >>");
        const engine::Size natural = skipText->getContentSize();
        // The label keeps its proportions and fits a box of 150 by 36. A natural size of 300 by 40
        // would give min(0.5, 0.9), a scale of 0.5.
        EXPECT_FLOAT_EQ(skipText->getScale(),
                        std::min(150.0f / natural.width, 36.0f / natural.height));
        for (const std::string& missing : h.missingResources()) {
            ADD_FAILURE() << "missing " << missing;
        }

        // The next arrival shows no guide.
        auto again = SceneHome::createScene();
        // No stars were spent in between, so it is the stored flag that keeps the guide from
        // opening again.
        engine::Director::getInstance().replaceScene(again, 0.0f);
        h.stepSeconds(0.6);
        EXPECT_EQ(guideOn(*again), nullptr);
    }
}

// --- next and buy ----------------------------------------------------------------------------

TEST(LayerVillaGuideTest, NextOpensThePanelAndABuyWithTooFewStarsOnlyClosesIt) {
    // The guide's price grows by three per villa: 6 in the second, 9 in the third, where the
    // view itself would ask 6.
    const GuideState cases[] = {{1, 5, false}, {2, 8, false}};
    // Both players are one star short of the guide's price, 5 against 6 and 8 against 9. Since 8
    // would cover the view's own price of 6, a purchase in the third villa would mean that the
    // wrong price was used.
    for (const GuideState& c : cases) {
        SCOPED_TRACE(c.villa);
        GameHarness h(villaHarnessOptions());
        auto home = arrive(h, c);
        LayerVillaGuide* guide = guideOn(*home);
        ASSERT_NE(guide, nullptr);
        auto villa = LayerVilla::instance.lock();
        ASSERT_TRUE(villa);
        ASSERT_EQ(villa->getVilla(), c.villa);

        ASSERT_TRUE(h.tap(guide->getNextButton()));
        EXPECT_TRUE(villa->isPanelOpen());
        // Opening plays the panel's timeline up to frame 45 and closing starts at frame 155, so
        // these frames tell which stretch is running.
        EXPECT_EQ(villa->getPanelTimeline()->getEndFrame(), 45);
        EXPECT_EQ(guide->getStep(), 0);
        EXPECT_EQ(guide->getHand()->getPosition(), engine::Vec2(362.0f, -442.0f));
        EXPECT_EQ(guide->getText()->getString(), getStringById(LayerVillaGuide::kPanelStepRow));
        EXPECT_FALSE(home->isTouchable());
        // Untouchable for 0.75 s: a buy tap meanwhile does nothing.
        h.stepSeconds(0.5);
        ASSERT_TRUE(guide->getBuyButton()->isVisible());
        // The tap's result is not asserted; the panel staying open shows that it was ignored. The
        // next step brings the wait to 0.8 s, just past the lock.
        h.tap(guide->getBuyButton());
        EXPECT_TRUE(villa->isPanelOpen());
        h.stepSeconds(0.3);
        EXPECT_TRUE(home->isTouchable());

        h.tap(guide->getBuyButton());
        EXPECT_FALSE(villa->isPanelOpen());
        EXPECT_EQ(villa->getPanelTimeline()->getStartFrame(), 155);
        EXPECT_EQ(LayerVilla::getStars(), c.stars);
        EXPECT_EQ(getStoredInt(villaKey("furnitureIndex_%d", c.villa), 0), 0);
        // Waits beyond the closing time, so a guide that had begun to close would be gone by now.
        h.stepSeconds(LayerVillaGuide::kCloseSeconds + 0.5);
        EXPECT_EQ(guideOn(*home), guide);
        EXPECT_FALSE(guide->isClosing());
    }
}

TEST(LayerVillaGuideTest, ABuyWithEnoughStarsPlacesTheFirstPieceAndTheQueueGoesOn) {
    GameHarness h(villaHarnessOptions());
    // The first villa's piece costs 3, so 4 stars leave 1. Arriving from a won level also starts
    // the arrival queue, which is held up while the guide is open.
    auto home = arrive(h, {0, 4, false}, kEnterFromLevelWon);
    LayerVillaGuide* guide = guideOn(*home);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(home->isArrivalQueueActive());
    EXPECT_EQ(SceneHome::showLayerTimes, 1);
    auto villa = LayerVilla::instance.lock();
    ASSERT_TRUE(villa);
    const std::string levelStart = getEncString(SceneHome::kLevelStartEntry);

    ASSERT_TRUE(h.tap(guide->getNextButton()));
    h.stepSeconds(0.8);
    h.tap(guide->getBuyButton());
    // Paid and placed at the tap; the stars fly to the marker.
    EXPECT_EQ(LayerVilla::getStars(), 1);
    EXPECT_EQ(getStoredInt("furnitureIndex_0", 0), 1);
    EXPECT_TRUE(guide->isClosing());
    EXPECT_FALSE(villa->isPanelOpen());
    // The guide is still there 3.9 s after the buy tap and gone 0.3 s later, so its end must fall
    // between 3.9 and 4.2 s. A change to the closing time has to move both steps.
    h.stepSeconds(3.9);
    EXPECT_TRUE(villa->getPiece(0)->isVisible());
    const auto sounds = h.soundsPlayed();
    // One sound is expected for each star paid.
    EXPECT_EQ(std::count_if(
                  sounds.begin(), sounds.end(),
                  [](const std::string& s) { return s.find("qx_cak_order") != std::string::npos; }),
              3);
    EXPECT_EQ(childrenNamed(home.get(), levelStart), 0);
    EXPECT_EQ(guideOn(*home), guide);

    // The guide goes, and the queue takes its next step: nothing else is due after a win, so
    // the next level's start opens.
    h.stepSeconds(0.3);
    EXPECT_EQ(guideOn(*home), nullptr);
    EXPECT_FALSE(home->isArrivalQueueActive());
    EXPECT_EQ(childrenNamed(home.get(), levelStart), 1);
}
