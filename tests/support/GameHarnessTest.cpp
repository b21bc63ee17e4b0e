/*
 * Checks the harness's own promises, which the other tests lean on: exact time, a store of its
 * own, recorded messages and resources, node lookup and touch input. Each case builds its own
 * GameHarness and compares what the helpers report with the engine's state.
 */
#include "support/GameHarness.h"

#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "platform/JavaPart.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(GameHarnessTest, ClockStartsFixedAndFollowsTheSteps) {
    GameHarness h;
    EXPECT_EQ(engine::Clock::wallMillis(), GameHarness::kDefaultStartMillis);
    h.stepSeconds(1.5);
    // 90 frames have to add up to exactly 1500 ms, though one frame is no whole number of
    // milliseconds; cutting each to 16 would give only 1440.
    EXPECT_EQ(engine::Clock::wallMillis(), GameHarness::kDefaultStartMillis + 1500);
    h.setDateTime(2027, 3, 1, 23, 59, 30);
    const std::tm t = engine::Clock::localTime();
    // tm_mon counts from 0, so 2 is March.
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_hour, 23);
    EXPECT_EQ(t.tm_sec, 30);
}

TEST(GameHarnessTest, StoreIsFreshPerHarnessAndSurvivesAReopen) {
    std::string dir;
    {
        GameHarness h;
        dir = h.tempDir();
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(h.storedInt("goldCount", -1), -1);
        h.store().setInt("goldCount", 250);
        h.reopenStore();
        EXPECT_EQ(h.storedInt("goldCount"), 250);
    }
    EXPECT_FALSE(std::filesystem::exists(dir)); // the temporary folder goes with the harness
    GameHarness fresh;
    EXPECT_EQ(fresh.storedInt("goldCount", -1), -1);
}

TEST(GameHarnessTest, RecordsJavaMessagesEventsAndFindsNodes) {
    GameHarness h;
    platform::currentJavaPart()->sendMessage(201);
    platform::currentJavaPart()->logEvent("a_game_start", "1");
    // The exact list also requires that booting sent no message of its own.
    EXPECT_EQ(h.messages(), (std::vector<int>{201}));
    ASSERT_EQ(h.events().size(), 1u);
    EXPECT_EQ(h.events()[0].name, "a_game_start");

    auto outer = engine::Node::create();
    auto inner = engine::Node::create();
    outer->addChild(inner, 0, "inner");
    h.runningScene()->addChild(outer, 0, "outer");
    EXPECT_EQ(h.find("outer/inner"), inner.get());
    EXPECT_EQ(h.findDeep("inner"), inner.get());
    EXPECT_EQ(h.find("outer/none"), nullptr);
    EXPECT_FALSE(h.tap(nullptr));
}

TEST(GameHarnessTest, MissingSoundIsRecordedAsMissing) {
    GameHarness h;
    // Playing a missing file gives -1 and leaves its path in the diagnostics, so a test can notice
    // it later.
    EXPECT_EQ(engine::AudioEngine::playEffect("wonderful/no_such_sound.ogg"), -1);
    const auto missing = h.missingResources();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "wonderful/no_such_sound.ogg"),
              missing.end());
}

TEST(GameHarnessTest, BootingTheBuiltTreeReportsNothing) {
    GameHarness h;
    h.stepSeconds(1.0);
    EXPECT_TRUE(h.diagnostics().empty());
}

// A node that follows the finger, as a pet or a merge item does: claimed at its rectangle,
// moved by each delta, placed at the release. Run with and without a view, so the pixel
// conversion of the drag is the view's exact inverse.
TEST(GameHarnessTest, DragMovesANodeThroughItsTouchListenerAndLongPressHolds) {
    for (bool withView : {false, true}) {
        SCOPED_TRACE(withView ? "through a view" : "straight to the dispatcher");
        GameHarness h;
        auto& director = engine::Director::getInstance();
        std::shared_ptr<engine::GLView> view;
        if (withView) {
            // 1080 by 1920 pixels over a 720 by 1280 design scale both axes by 1.5, so a skipped
            // conversion would put the touches elsewhere.
            view = engine::GLView::create("drag", engine::Rect(0, 0, 1080, 1920));
            view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::ExactFit);
            director.setOpenGLView(view);
        }
        auto pet = engine::Node::create();
        pet->setContentSize({100, 100});
        pet->setAnchorPoint({0.5f, 0.5f});
        // Centred on its anchor, the node covers x 150 to 250 and y 250 to 350: the first drag's
        // press falls inside, the one at (10, 10) outside.
        pet->setPosition({200, 300});
        h.runningScene()->addChild(pet);
        int moves = 0;
        bool ended = false;
        auto listener = engine::TouchListener::create();
        listener->onTouchBegan = [&](const engine::Touch& t) {
            // Returning false leaves the touch unclaimed, so its moves and release do not reach
            // this listener.
            return pet->getBoundingBox().containsPoint(t.getLocation());
        };
        listener->onTouchMoved = [&](const engine::Touch& t) {
            ++moves;
            pet->setPosition(pet->getPosition() + t.getDelta());
        };
        listener->onTouchEnded = [&](const engine::Touch&) { ended = true; };
        director.getEventDispatcher().addListener(listener, pet.get());

        h.drag({200, 300}, {{260, 340}, {300, 500}}, {420, 610});
        // Two via points and the end point. Their deltas, (60, 40), (40, 160) and (120, 110), sum
        // to (220, 310) and carry the node from (200, 300) to (420, 610).
        EXPECT_EQ(moves, 3);
        EXPECT_TRUE(ended);
        EXPECT_NEAR(pet->getPosition().x, 420, 0.01);
        EXPECT_NEAR(pet->getPosition().y, 610, 0.01);

        h.drag({10, 10}, {600, 600}); // a drag that starts off the node moves nothing
        EXPECT_NEAR(pet->getPosition().x, 420, 0.01);

        ended = false;
        const std::int64_t before = engine::Clock::wallMillis();
        // Pressed at the node's new centre, so the listener claims it; the hold is 60 frames,
        // which the clock has to show as 1000 ms.
        h.longPress({420, 610}, 1.0);
        EXPECT_TRUE(ended);
        EXPECT_EQ(engine::Clock::wallMillis() - before, 1000);
        if (withView) {
            // The director is reached through a static, so the view is detached before this pass's
            // locals go.
            director.setOpenGLView(nullptr);
        }
    }
}
