/*
 * Checks the villa rules as plain functions, without a scene or harness: villa numbers, tags and
 * positions go in, and the answers are compared with fixed expectations. The tap, press and reveal
 * tests pin single rows, while the camera test walks each villa from empty to complete and passes
 * one result to the next: camera row, view position, marker on the screen. The tests share no
 * fixture.
 */
#include "villa/VillaRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The last two arguments are the pieces placed and whether the panel is open. The same marker tap
// opens a closed panel but, in villas 0, 1 and 3, buys when it is already open.
TEST(VillaRulesTest, ASecondTapOnTheMarkerBuysInVillasZeroOneAndThreeOnly) {
    for (int villa = 0; villa < kVillaCount; ++villa) {
        SCOPED_TRACE(villa);
        const bool buys = villa == 0 || villa == 1 || villa == 3;
        const int count = villaPieceCount(villa);
        EXPECT_EQ(decideVillaTap(villa, markerTag(villa), 3, false), VillaTap::OpenPanel);
        EXPECT_EQ(decideVillaTap(villa, markerTag(villa), 3, true),
                  buys ? VillaTap::Buy : VillaTap::OpenPanel);
        EXPECT_EQ(decideVillaTap(villa, buyTag(villa), 3, false), VillaTap::Buy);
        EXPECT_EQ(decideVillaTap(villa, priceTag(villa), 3, true), VillaTap::Buy);
        // Three placed pieces are numbers 0 to 2, so tag 2 is a standing piece; tapping it only
        // shuts the panel.
        EXPECT_EQ(decideVillaTap(villa, 2, 3, true), VillaTap::ClosePanel);
        EXPECT_EQ(decideVillaTap(villa, kPetTag, 3, true), VillaTap::ClosePanel);
        EXPECT_EQ(decideVillaTap(villa, kCloseTag, 3, true), VillaTap::ClosePanel);
        // A complete villa only bounces its pieces.
        EXPECT_EQ(decideVillaTap(villa, buyTag(villa), count, true), VillaTap::None);
        EXPECT_EQ(decideVillaTap(villa, markerTag(villa), count, false), VillaTap::None);
    }
}

TEST(VillaRulesTest, PieceOneNeverBouncesAndOnlyTheirVillasPressSetsTint) {
    EXPECT_FALSE(bouncesOnPress(0, 1));
    EXPECT_TRUE(bouncesOnPress(0, 0));
    EXPECT_TRUE(bouncesOnPress(1, 28));
    // Piece numbers start at 0, so 23 is the last and 24 the first past the end.
    EXPECT_FALSE(bouncesOnPress(0, 24)); // the first villa has 24 pieces
    EXPECT_FALSE(bouncesOnPress(0, kPetTag));
    EXPECT_TRUE(tintedOnPress(4, 25));
    EXPECT_FALSE(tintedOnPress(4, 24));
    EXPECT_TRUE(tintedOnPress(2, 17));
    // ASSERT ends the test on a null link, because the next lines dereference it; EXPECT would
    // carry on.
    ASSERT_NE(pressLinkOf(3, 7), nullptr);
    EXPECT_EQ(pressLinkOf(3, 7)->entry, 1327);
    EXPECT_TRUE(pressLinkOf(3, 7)->tinted);
    ASSERT_NE(pressLinkOf(0, 16), nullptr);
    EXPECT_FALSE(pressLinkOf(0, 16)->tinted);
    EXPECT_EQ(pressLinkOf(2, 7), nullptr);
}

// Every next piece's marker must be reachable: after the camera step it lies on the screen,
// clear of the icon columns, the top bar and the play button, on either screen.
TEST(VillaRulesTest, TheCameraBringsEveryNextPieceOnScreenWithinThePanClamps) {
    for (bool tall : {false, true}) {
        const float top = (tall ? kTallScreenHeight : kScreenHeight) - 280.0f;
        for (int villa = 0; villa < kVillaCount; ++villa) {
            const VillaInfo& info = villaInfo(villa);
            // The upper bound is included because a complete villa still needs a camera row within
            // the clamps, though it has no next marker.
            for (int placed = 0; placed <= info.pieces; ++placed) {
                SCOPED_TRACE(std::to_string(villa) + " / " + std::to_string(placed) +
                             (tall ? " tall" : ""));
                const VillaCamera& camera = villaCamera(villa, placed);
                const engine::Vec2 view = cameraViewPosition(camera, tall);
                // Clamping must return the stored position unchanged; a difference would mean the
                // table asks for a view the pan limits forbid.
                EXPECT_EQ(clampViewPosition(view, info.viewSize, {0.5f, 0.5f}, tall), view);
                EXPECT_EQ(clampPetPosition(villa, camera.pet), camera.pet);
                if (placed == info.pieces) {
                    continue;
                }
                const engine::Vec2 marker =
                    viewPointOnScreen(villa, view, markerPosition(villa, placed));
                EXPECT_GE(marker.x, 170.0f);
                EXPECT_LE(marker.x, 550.0f);
                EXPECT_GE(marker.y, 260.0f);
                EXPECT_LE(marker.y, top);
            }
        }
    }
}

TEST(VillaRulesTest, TheTablesKeepTheirFixedRows) {
    EXPECT_EQ(markerPosition(0, 0), (engine::Vec2{800.0f, 320.0f}));
    EXPECT_EQ(markerPosition(0, 1), (engine::Vec2{880.0f, 780.0f}));
    EXPECT_EQ(markerPosition(0, 2), (engine::Vec2{1105.0f, 750.0f}));
    for (int placed : {1, 3}) {
        EXPECT_EQ(cameraViewPosition(villaCamera(1, placed), false),
                  (engine::Vec2{330.0f, 488.0f}));
        // The taller screen raises the same row by 160, as it does the lower clamp limit of a
        // 1584-high view in the next test.
        EXPECT_EQ(cameraViewPosition(villaCamera(1, placed), true), (engine::Vec2{330.0f, 648.0f}));
    }
    EXPECT_EQ(kCameraDefaults[1].view, (engine::Vec2{470.0f, 792.0f}));
    EXPECT_EQ(cameraViewPosition(villaCamera(1, 0), false), (engine::Vec2{470.0f, 792.0f}));
}

TEST(VillaRulesTest, ThePanelStaysOnTheViewAndTheViewCoversTheScreen) {
    EXPECT_EQ(panelPosition(0, 4).x, 250.0f);
    const struct {
        engine::Vec2 in;
        engine::Size size;
        bool tall;
        engine::Vec2 out;
    } cases[] = {
        {{5000.0f, 5000.0f}, {1600.0f, 1584.0f}, false, {800.0f, 792.0f}},
        {{-5000.0f, -5000.0f}, {1600.0f, 1584.0f}, false, {-80.0f, 488.0f}},
        {{-5000.0f, -5000.0f}, {1600.0f, 1584.0f}, true, {-80.0f, 648.0f}},
        {{-5000.0f, 600.0f}, {2400.0f, 1584.0f}, false, {-480.0f, 600.0f}},
        {{5000.0f, -5000.0f}, {1600.0f, 1484.0f}, false, {800.0f, 538.0f}},
    };
    // With a centred anchor the upper limit is half the view size and the lower one the screen
    // size minus that half. For 1600 x 1584 on the shorter screen, x runs from 720 - 800 = -80 to
    // 800 and y from 1280 - 792 = 488 to 792.
    for (const auto& c : cases) {
        EXPECT_EQ(clampViewPosition(c.in, c.size, {0.5f, 0.5f}, c.tall), c.out);
    }
    EXPECT_EQ(clampPetPosition(1, {-1000.0f, 5000.0f}), (engine::Vec2{-450.0f, 1610.0f}));
    EXPECT_EQ(clampPetPosition(3, {5000.0f, 0.0f}), (engine::Vec2{1550.0f, 30.0f}));
}

TEST(VillaRulesTest, TheStarCurveBendsToEitherSideOfTheWay) {
    const engine::Vec2 from{600.0f, 1240.0f};
    const engine::Vec2 to{300.0f, 500.0f};
    const auto [first, second] = starFlyControls(from, to);
    // Both control points lie 0.4 of the way in from their end, pushed 0.12 |d| sideways.
    const engine::Vec2 d = to - from;
    // The sign of this cross product tells on which side of the straight line a point lies. Both
    // results being negative puts both control points on one side, so the curve is a single bow
    // and not an S.
    const float cross1 = d.x * (first.y - from.y) - d.y * (first.x - from.x);
    const float cross2 = d.x * (second.y - from.y) - d.y * (second.x - from.x);
    EXPECT_LT(cross1, 0.0f);
    EXPECT_LT(cross2, 0.0f);
    // Here d is (-300, -740), about 798.5 long, so the points lie about 95.8 from (480, 944) and
    // (420, 796).
    EXPECT_NEAR(first.distance(from + d * 0.4f), 0.12f * from.distance(to), 0.01f);
    EXPECT_NEAR(second.distance(to - d * 0.4f), 0.12f * from.distance(to), 0.01f);
}

// The reveal rows that differ from their neighbours: late pop-ins, the fades between pop-ins,
// the longer waits of the first villa and the old nodes that go at once.
TEST(VillaRulesTest, TheRevealTableSeparatesPopInsFadesAndWaits) {
    const struct {
        int villa, placed;
        bool popIn;
        float delay, wait;
    } cases[] = {
        {0, 11, true, 0.4f, 1.3f},  {0, 13, false, 0.0f, 1.3f}, {0, 15, true, 1.0f, 2.0f},
        {0, 24, true, 0.4f, 2.0f},  {0, 8, false, 0.0f, 2.0f},  {1, 13, true, 1.0f, 1.3f},
        {1, 15, false, 0.0f, 1.3f}, {1, 29, true, 0.4f, 1.3f},  {2, 12, false, 0.0f, 1.3f},
        {2, 27, true, 0.4f, 1.3f},  {3, 20, false, 0.0f, 1.3f}, {4, 7, false, 0.0f, 1.3f},
        {4, 14, false, 0.0f, 1.3f}, {4, 26, true, 0.4f, 1.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.villa) + " / " + std::to_string(c.placed));
        const PieceReveal reveal = pieceReveal(c.villa, c.placed);
        EXPECT_EQ(reveal.popIn, c.popIn);
        EXPECT_FLOAT_EQ(reveal.delay, c.delay);
        EXPECT_FLOAT_EQ(revealWait(c.villa, c.placed), c.wait);
    }
    EXPECT_TRUE(oldNodeHidesAtOnce(2, 1));
    EXPECT_FALSE(oldNodeHidesAtOnce(3, 1));
    EXPECT_TRUE(oldNodeHidesAtOnce(4, 0));
    EXPECT_FALSE(oldNodeHidesAtOnce(0, 2));
    // The same part answers differently for 13 and 12 placed, so the step counts as well as the
    // part.
    EXPECT_TRUE(revealAnimatesLinkedPart(1, 13, 1311));
    EXPECT_FALSE(revealAnimatesLinkedPart(1, 12, 1311));
}

} // namespace
