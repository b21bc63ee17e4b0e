/*
 * Checks the farm pass from reached level to paid reward: a test sets the level and the stored
 * claim indexes, opens the pass popup in a simulated scene, taps its claim button and compares
 * item counts and indexes. Reached steps follow from the level, while each track remembers its
 * last claimed step in an index of its own, so progress can be set up without playing. Time moves
 * only when the harness is stepped, so taps are followed by a wait before rewards or further
 * popups are checked. The last test runs through the home scene's arrival queue instead of opening
 * the popup itself.
 */
#include "events/progression/farmpass/LayerClaimFarmPass.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "events/progression/farmpass/LayerFarmPassBought.h"
#include "events/progression/farmpass/NodeFarmPassIcon.h"

#include "engine/Director.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/HomeArrivalSupport.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneBase.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace home_arrival;

// The claim popup's flight and closing, after which nothing covers the pass popup.
constexpr double kClaimSeconds = 3.0;

// Looks at direct children only and returns the first one that is a T or derives from it. The
// pointer is borrowed and stays good only while the parent keeps the child; null means no match,
// so callers assert before using it.
template <class T> T* childOfType(engine::Node* parent) {
    for (const auto& child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

int count(GameItem kind) {
    return ItemManager::getItemCount(kind);
}

class FarmPassTest : public ::testing::Test {
protected:
    // The local shared_ptr ends with this call, after which the scene's child list keeps the popup
    // alive. The returned pointer must not be used once the popup has been removed from its
    // parent.
    LayerFarmPass* open(engine::Node* scene = nullptr) {
        auto pass = std::make_shared<LayerFarmPass>();
        (scene ? scene : harness.runningScene())->addChild(pass, 0, "LayerFarmPass");
        harness.stepSeconds(0.5);
        return pass.get();
    }
    // The player at level opens the pass popup, claims all, waits for the flight and leaves.
    void claimAt(int level) {
        // Set before the popup opens, so that its claim button is built for this level's steps.
        LevelDataManager::setLevel(level);
        LayerFarmPass* pass = open();
        // A fatal assertion leaves only this helper, not the test that called it; the caller then
        // goes on to its own checks with the popup still in the scene.
        ASSERT_TRUE(pass->getClaimButton()->isEnabled());
        ASSERT_TRUE(harness.tap(pass->getClaimButton()));
        EXPECT_FALSE(pass->getClaimButton()->isEnabled()) << "claimed once";
        harness.stepSeconds(kClaimSeconds);
        pass->removeFromParent();
    }

    GameHarness harness;
};

TEST_F(FarmPassTest, TheFirstStepGivesALightningAndOneMoreWithTheVipTrack) {
    // Both rounds share one harness, so all three stored values are put back first; the index 1
    // left by the first claim would otherwise leave no free step for the second. Level 11 reaches
    // step 1, giving one claimable reward, or two with VIP. A VIP index of -1 adds no extra step
    // to that count.
    for (const bool vip : {false, true}) {
        SCOPED_TRACE(vip);
        setStoredInt("flower_vip0", vip ? 1 : 0);
        setStoredInt("flower_collect_index", 0);
        setStoredInt("flower_vcollect_index", -1);
        LevelDataManager::setLevel(11);
        EXPECT_EQ(LayerFarmPass::currentStep(), 1);
        EXPECT_EQ(LayerFarmPass::getClaimableCount(), vip ? 2 : 1);
        const int lightnings = count(GameItem::Lightning);
        claimAt(11);
        EXPECT_EQ(count(GameItem::Lightning), lightnings + (vip ? 2 : 1));
        EXPECT_EQ(harness.storedInt("flower_collect_index"), 1);
        EXPECT_EQ(LayerFarmPass::getClaimableCount(), 0);
    }
}

TEST_F(FarmPassTest, LaterClaimsGiveOnlyTheNewStepsAndAStepWithoutAFreeRewardStillCounts) {
    LayerFarmPass::setVip();
    claimAt(11);
    // Taken after step 1 is claimed, so an unchanged lightning count at the end proves that step 1
    // was not paid twice.
    const int rocketTiles = count(GameItem::RocketTiles);
    const int hintTiles = count(GameItem::HintTiles);
    const int lightnings = count(GameItem::Lightning);
    // Step 2 holds no free reward: only its VIP rocket tiles pay, and the free index moves on.
    claimAt(21);
    EXPECT_EQ(harness.storedInt("flower_collect_index"), 2);
    EXPECT_EQ(harness.storedInt("flower_vcollect_index"), 2);
    EXPECT_EQ(count(GameItem::RocketTiles), rocketTiles + 1);
    // Step 3: hint tiles on both tracks; step 1 is not paid again.
    claimAt(31);
    EXPECT_EQ(count(GameItem::HintTiles), hintTiles + 2);
    EXPECT_EQ(count(GameItem::Lightning), lightnings);
}

TEST_F(FarmPassTest, TheVipTrackBoughtMidPassOpensEveryReachedStepAndASecondDeliveryNone) {
    claimAt(41);
    EXPECT_EQ(harness.storedInt("flower_collect_index"), 4);
    // The -1 here is the fallback for an absent key, so the check passes whether the VIP index is
    // missing or stored as -1. Claiming without VIP moves the free index alone.
    EXPECT_EQ(harness.storedInt("flower_vcollect_index", -1), -1);
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().replaceScene(scene);
    harness.stepSeconds(0.1);
    LayerFarmPass* pass = open(scene.get());
    // Has to close the popup it finds: childOfType returns the first match, so one left open could
    // be mistaken for the result of the next delivery.
    const auto deliver = [&] {
        LayerCoinStore::countPurchase(29, true);
        harness.stepSeconds(1.1);
        auto* bought = childOfType<LayerFarmPassBought>(scene.get());
        ASSERT_NE(bought, nullptr);
        ASSERT_TRUE(
            harness.tap(bought->getRoot()->getChildByName("panel")->getChildByName("btn_ok")));
        harness.stepSeconds(0.5);
    };
    deliver();
    EXPECT_TRUE(LayerFarmPass::isVip());
    EXPECT_EQ(pass->refreshCount, 1);
    // The free rewards up to step 4 are already claimed, so these four are the VIP rewards of
    // steps 1 to 4, which the purchase opens all at once.
    EXPECT_EQ(LayerFarmPass::getClaimableCount(), 4);
    const int lightnings = count(GameItem::Lightning);
    const int rocketTiles = count(GameItem::RocketTiles);
    const int hintTiles = count(GameItem::HintTiles);
    ASSERT_TRUE(harness.tap(pass->getClaimButton()));
    harness.stepSeconds(kClaimSeconds);
    EXPECT_EQ(count(GameItem::Lightning), lightnings + 1);
    EXPECT_EQ(count(GameItem::RocketTiles), rocketTiles + 1);
    EXPECT_EQ(count(GameItem::HintTiles), hintTiles + 2);
    // The same product delivered again: the claimed VIP steps stay claimed.
    deliver();
    EXPECT_EQ(harness.storedInt("flower_vcollect_index"), 4);
    EXPECT_EQ(LayerFarmPass::getClaimableCount(), 0);
}

TEST_F(FarmPassTest, TheMarkerAndTheListFollowTheReachedSteps) {
    // The marker starts at 3250 and drops 162.5 per step, with fractions cut: step 1 gives 3087,
    // step 4 gives 2600, step 20 gives 0. It is hidden at both ends, with no step or all steps
    // reached.
    const struct {
        int level;
        int steps;
        float markerY;
        bool markerShown;
        bool scrolled;
        float containerY;
    } cases[] = {{1, 0, 3250.0f, false, false, 0.0f},
                 {11, 1, 3087.0f, true, false, 0.0f},
                 {41, 4, 2600.0f, true, true, -2547.0f},
                 {121, 12, 1300.0f, true, true, -1247.0f},
                 {201, 20, 0.0f, false, true, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LevelDataManager::setLevel(c.level);
        LayerFarmPass* pass = open();
        EXPECT_EQ(LayerFarmPass::currentStep(), c.steps);
        EXPECT_EQ(pass->getMarker()->getPositionY(), c.markerY);
        EXPECT_EQ(pass->getMarker()->isVisible(), c.markerShown);
        // The expected offset is 53 minus the marker's height, held at 0 or below: 53 - 2600 =
        // -2547 at step 4, while step 20 would give 53 and stays at 0.
        if (c.scrolled) {
            EXPECT_EQ(pass->getList()->getInnerContainerPosition().y, c.containerY);
        }
        for (int i = 0; i < LayerFarmPass::kSteps; ++i) {
            EXPECT_EQ(pass->getRows()[static_cast<std::size_t>(i)].reached->isVisible(),
                      i < c.steps);
        }
        pass->removeFromParent();
    }
}

TEST_F(FarmPassTest, TheIconShowsTheStepProgressOrTheCompleteText) {
    // Must come before the table, whose fourth row reads string 142 while it is being built.
    loadLocalization();
    // Progress is the remainder of level - 1 by ten: level 36 gives 5. Level 41 has remainder 0
    // but shows a full 10/10, whether or not its steps are claimed; only the badge tells the two
    // apart.
    const struct {
        int level;
        int collected;
        std::string text;
        float percent;
        bool badge;
    } cases[] = {{36, 0, "5/10", 50.0f, true},
                 {41, 0, "10/10", 100.0f, true},
                 {41, 4, "10/10", 100.0f, false},
                 {201, 20, getStringById(142), 100.0f, false},
                 {35, 0, "4/10", 40.0f, true}};
    for (const auto& c : cases) {
        // Level 41 appears twice, so the claimed index is mixed in: the traces read 4100 and 4104.
        SCOPED_TRACE(c.level * 100 + c.collected);
        LevelDataManager::setLevel(c.level);
        setStoredInt("flower_collect_index", c.collected);
        auto parent = engine::Node::create();
        auto node = engine::Node::create();
        auto icon = NodeFarmPassIcon::create();
        icon->bindNode(node.get(), parent.get());
        EXPECT_EQ(icon->getProgressText()->getString(), c.text);
        EXPECT_FLOAT_EQ(icon->getProgressBar()->getPercent(), c.percent);
        EXPECT_EQ(icon->getBadge()->isVisible(), c.badge);
        // Level 35 still gets its text, bar and badge filled in, but the node itself stays hidden
        // until level 36.
        EXPECT_EQ(node->isVisible(), c.level > 35);
    }
}

TEST(FarmPassArrivalTest, ACompletePassIsOfferedAtEveryArrivalUntilItsPopupClosesIntoPassOne) {
    // Built here and not in the fixture, because this test needs a harness made with noScene().
    GameHarness h(noScene());
    quietHome(h, 201);
    // Leaves steps 6 to 20 unclaimed, so the later drop to index 0 shows that a new pass does not
    // wait for them.
    setStoredInt("flower_collect_index", 5);
    for (int arrival = 0; arrival < 2; ++arrival) {
        SCOPED_TRACE(arrival);
        // The popup is left open on purpose: arriving again without closing it must offer it
        // again.
        auto home = runHome(kEnterFromLevelWon);
        h.stepSeconds(0.55);
        ASSERT_TRUE(named(*home, "LayerClaimFarmPass"));
    }
    // The loop's own pointer is gone, so the current home scene is fetched again through its weak
    // reference.
    auto home = SceneHome::instance.lock();
    ASSERT_TRUE(closeTopScreen(h, *home));
    // Closing the claim popup only marks the reset; the indexes change when the pass popup behind
    // it closes, which also clears the mark.
    EXPECT_EQ(h.storedInt("flower_reset"), 1);
    ASSERT_TRUE(named(*home, "LayerFarmPass"));
    EXPECT_TRUE(home->isArrivalQueueActive()) << "the claim popup resumes nothing";
    ASSERT_TRUE(closeTopScreen(h, *home));
    // The unclaimed steps of pass 0 are dropped; pass 1 starts.
    EXPECT_EQ(h.storedInt("flower_show_index"), 1);
    EXPECT_EQ(h.storedInt("flower_collect_index"), 0);
    EXPECT_EQ(h.storedInt("flower_vcollect_index"), 0);
    EXPECT_EQ(h.storedInt("flower_reset"), 0);
    EXPECT_FALSE(LayerFarmPass::isPassComplete());
    EXPECT_FALSE(home->isArrivalQueueActive());
    EXPECT_EQ(countNamed(home.get(), "LayerPlayLevel"), 1);
    // The level is still 201, yet a further arrival offers nothing, since it now counts towards
    // pass 1.
    home = runHome(kEnterFromLevelWon);
    h.stepSeconds(0.55);
    EXPECT_FALSE(named(*home, "LayerClaimFarmPass"));
}

} // namespace
