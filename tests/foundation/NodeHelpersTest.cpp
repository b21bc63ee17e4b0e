/*
 * Checks helpers that compute positions, add self-removing effects to a node and schedule work on
 * it. The two position tests are plain tables; the others use a fixture that owns a GameHarness
 * and can write effect files into its temporary folder. The timed tests call a helper on a node,
 * step the harness to just before and just after the expected moment, then look at children,
 * timelines or counters. A node that has removed itself must not be read through its raw pointer,
 * so later checks ask the parent instead.
 */
#include "foundation/NodeHelpers.h"

#include "support/GameHarness.h"

#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Media.h"
#include "engine/Node.h"
#include "engine/Timeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A harness whose temporary folder is also a resource folder, for files of the test's own.
class NodeHelpersTest : public ::testing::Test {
protected:
    // Lets the helpers find a file under the same relative name that writeFile was given.
    void SetUp() override { engine::FileUtils::addSearchPath(h.tempDir()); }

    // The name may hold folders, as in fx/test_burst.plist, so the parent folders are created
    // first; without them the stream would silently fail to open. The stream is a temporary that
    // closes at the end of its statement, so the text is written out before a helper loads the
    // file.
    void writeFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(h.tempDir()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Compares addresses and never dereferences child, so a node that may already have left the
    // parent can be asked about.
    bool hasChild(engine::Node* parent, engine::Node* child) const {
        for (const auto& c : parent->getChildren()) {
            if (c.get() == child) {
                return true;
            }
        }
        return false;
    }

    GameHarness h;
};

TEST(RowSlotPositionTest, Slots) {
    struct Case {
        int count, spacing;
        std::vector<float> xs;
    };
    // An odd count puts a slot on the centre and an even one straddles it: 4 slots 100 apart start
    // at 360 - 50 - 100 = 210. For 2 slots 75 apart the half is 37, giving 323 and 397, which lie
    // 74 apart.
    const Case cases[] = {
        {1, 100, {360}},
        {2, 100, {310, 410}},
        {2, 75, {323, 397}}, // half the spacing is truncated
        {3, 100, {260, 360, 460}},
        {4, 100, {210, 310, 410, 510}},
        {5, 100, {160, 260, 360, 460, 560}},
        {5, 75, {211, 286, 361, 436, 511}},
    };
    const engine::Vec2 centre(360, 160);
    for (const Case& c : cases) {
        for (int i = 0; i < c.count; ++i) {
            const engine::Vec2 p = rowSlotPosition(centre, i, c.count, c.spacing);
            EXPECT_FLOAT_EQ(p.x, c.xs[i]) << "slot " << i << " of " << c.count;
            EXPECT_FLOAT_EQ(p.y, 160) << "slot " << i << " of " << c.count;
        }
    }
}

TEST(CurveControlPointTest, SetOffToEitherSideOfTheWay) {
    struct Case {
        engine::Vec2 from, to;
        float side, along;
        engine::Vec2 right, left;
    };
    // The point goes the share "along" of the way, then sideways by "side" times the way turned a
    // quarter. From (100,100) to (40,20) the way is (-60,-80); 0.7 of it leads to (58,44), and
    // half the turned way (-80,60) adds (-40,30), giving (18,74). The mirrored form subtracts that
    // offset, giving (98,14). Equal ends make a zero way, so both points fall on the start.
    const Case cases[] = {
        // Flying right: the plain point lies below the way, the mirrored one above.
        {{0, 0}, {100, 0}, 0.5f, 0.3f, {30, -50}, {30, 50}},
        {{0, 0}, {0, 200}, 0.25f, 0.5f, {50, 100}, {-50, 100}},
        {{100, 100}, {40, 20}, 0.5f, 0.7f, {18, 74}, {98, 14}},
        {{5, 5}, {5, 5}, 0.5f, 0.3f, {5, 5}, {5, 5}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 right = curveControlPointAt(c.from, c.to, c.side, c.along);
        const engine::Vec2 left = curveControlPointAtMirrored(c.from, c.to, c.side, c.along);
        EXPECT_NEAR(right.x, c.right.x, 1e-3) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(right.y, c.right.y, 1e-3) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(left.x, c.left.x, 1e-3) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(left.y, c.left.y, 1e-3) << c.to.x << "," << c.to.y;
    }
}

TEST_F(NodeHelpersTest, ParticleEffectRemovesItselfWhenFinished) {
    writeFile("fx/test_burst.plist", R"({"duration": 0.5})");
    engine::Node* scene = h.runningScene();
    engine::ParticleSystem* fx =
        addParticleEffect(scene, "fx/test_burst.plist", {10, 20}, {0, 1}, 1.5f);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(fx->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_FLOAT_EQ(fx->getScale(), 1.5f);
    // 0.4 s lies within the 0.5 s duration written to the file, and the next step reaches 0.6 s,
    // past its end.
    h.stepSeconds(0.4);
    EXPECT_TRUE(hasChild(scene, fx));
    h.stepSeconds(0.2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(addParticleEffect(nullptr, "fx/test_burst.plist", {}, {}, 1), nullptr);
}

TEST_F(NodeHelpersTest, FlyTrailRunsTheActionOnTheStreakAndBothParticles) {
    engine::Node* scene = h.runningScene();
    engine::MotionStreak* streak =
        addFlyTrail(scene, {0, 0}, engine::MoveTo::create(1.0f, engine::Vec2(100, 50)));
    ASSERT_NE(streak, nullptr);
    EXPECT_FLOAT_EQ(streak->getFadeTime(), 0.3f);
    EXPECT_FLOAT_EQ(streak->getMinSegment(), 5);
    EXPECT_FLOAT_EQ(streak->getStroke(), 50);
    EXPECT_EQ(streak->getTexture(), "pumpkin/examination/inte_reflection.png");
    EXPECT_EQ(streak->getBlendFunc(), (engine::BlendFunc{engine::kBlendOne, engine::kBlendOne}));
    ASSERT_EQ(scene->getChildrenCount(), 3u);
    // The move lasts one second, so by now the streak and both particle systems must stand at its
    // target.
    h.stepSeconds(1.0);
    std::vector<std::string> files;
    for (const auto& child : scene->getChildren()) {
        EXPECT_EQ(child->getPosition(), engine::Vec2(100, 50));
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(child.get())) {
            files.push_back(ps->getFile());
        }
    }
    // The comparison depends on order: the roll particles must come before the fossil ones in the
    // scene's child list.
    EXPECT_EQ(files,
              (std::vector<std::string>{"alone/braz_roll.plist", "alone/braz_fossil.plist"}));
}

TEST_F(NodeHelpersTest, LayoutEffectPlaysItsFramesAndRemovesItself) {
    // The timeline is 120 frames long but the call asks for 60, so the argument and not the file's
    // duration must end the effect. Opacity climbs from 0 to 240 over 60 frames, hence 120 at
    // frame 30.
    writeFile("fx/test_effect.csb", R"({
        "root": {"type": "Node", "name": "fx", "children": [{"type": "Node", "name": "glow"}]},
        "timeline": {"duration": 120, "tracks": [{"node": "glow", "opacity": [
            {"frame": 0, "value": 0}, {"frame": 60, "value": 240}, {"frame": 120, "value": 0}]}]}
    })");
    engine::Node* scene = h.runningScene();
    engine::Node* fx = playLayoutEffect(scene, "fx/test_effect.csb", 60, {5, 6});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getPosition(), engine::Vec2(5, 6));
    engine::Node* glow = fx->getChildByName("glow");
    ASSERT_NE(glow, nullptr);
    h.stepFrames(30);
    EXPECT_EQ(glow->getOpacity(), 120);
    // 30 + 29 = 59 frames: the effect must still be there one frame before its limit and gone on
    // the 60th.
    h.stepFrames(29);
    EXPECT_TRUE(hasChild(scene, fx));
    h.stepFrames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeHelpersTest, LayoutEffectOfAMissingFileAddsNothing) {
    engine::Node* scene = h.runningScene();
    EXPECT_EQ(playLayoutEffect(scene, "fx/no_such_effect.csb", 30, {}), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(playLayoutEffect(nullptr, "fx/no_such_effect.csb", 30, {}), nullptr);
}

TEST_F(NodeHelpersTest, RunAfterDelayCallsOnceAndLeavesNoHelper) {
    engine::Node* scene = h.runningScene();
    int calls = 0;
    EXPECT_NE(runAfterDelay(
                  scene, [&] { ++calls; }, 0.5f),
              nullptr);
    // The wait is held by a helper child of the node, so the count must fall back to 0 once the
    // callback has run.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // Totals of 0.45 s and 0.55 s bracket the 0.5 s delay; the extra second at the end would
    // reveal a repeated call.
    h.stepSeconds(0.45);
    EXPECT_EQ(calls, 0);
    h.stepSeconds(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    h.stepSeconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeHelpersTest, RunAfterDelayIsDroppedWithItsNode) {
    auto holder = engine::Node::create();
    h.runningScene()->addChild(holder);
    int calls = 0;
    runAfterDelay(
        holder.get(), [&] { ++calls; }, 0.5f);
    // The local variable still holds the node, so leaving the scene is enough to stop the
    // callback; the node need not be destroyed.
    holder->removeFromParent();
    h.stepSeconds(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(runAfterDelay(
                  nullptr, [&] { ++calls; }, 0),
              nullptr);
}

TEST_F(NodeHelpersTest, TimelineLoopStartsAfterTheGap) {
    auto root = engine::Node::create();
    h.runningScene()->addChild(root);
    auto timeline = engine::Timeline::create();
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 100, false);
    // With a last argument of 0 the loop takes over at step 30, the same number as its start
    // frame. At step 29 the one-shot play of frames 0 to 100 must still be in force.
    scheduleTimelineLoop(root.get(), timeline, 30, 60, 0);
    h.stepFrames(29);
    EXPECT_FALSE(timeline->isLooping());
    h.stepFrames(1);
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_EQ(timeline->getStartFrame(), 30);
    EXPECT_EQ(timeline->getEndFrame(), 60);
}

TEST_F(NodeHelpersTest, TimelineLoopWithoutNodeOrTimelineDoesNothing) {
    auto root = engine::Node::create();
    h.runningScene()->addChild(root);
    auto timeline = engine::Timeline::create();
    scheduleTimelineLoop(nullptr, timeline, 30, 60, 0);
    scheduleTimelineLoop(root.get(), nullptr, 30, 60, 0);
    // The call with a null timeline must leave no pending action on root. The 40 frames below then
    // run past frame 30, where a loop would have begun.
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    h.stepFrames(40);
    EXPECT_FALSE(timeline->isLooping());
}

TEST_F(NodeHelpersTest, StopNodeActionsStopsEverything) {
    auto node = engine::Node::create();
    h.runningScene()->addChild(node);
    node->runAction(engine::MoveTo::create(1.0f, engine::Vec2(100, 0)));
    node->runAction(engine::DelayTime::create(2.0f));
    stopNodeActions(node.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Stepping through the whole length of the move shows that it was dropped: the node stays at
    // the origin instead of reaching (100, 0).
    h.stepSeconds(1);
    EXPECT_EQ(node->getPosition(), engine::Vec2(0, 0));
    stopNodeActions(nullptr);
}

} // namespace
