/*
 * Checks when callbacks scheduled on nodes fire, in what order, and what stops them. The tests add
 * nodes to the fixture's scene, schedule lambdas under a string key, and advance time by hand with
 * steps() or Director::step. The lambdas write to local counters and lists by reference, and the
 * expectations read those after the steps.
 */
#include "EngineFixture.h"

#include <string>
#include <vector>

using engine::Director;
using engine::Node;

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, IntervalFiresOncePerIntervalCrossedWithIntervalAsDt) {
    struct Case {
        float interval;
        float step;
        int stepCount;
        int expectedFires;
    };
    const Case cases[] = {
        {1.0f, 1.0f / 60.0f, 59, 0}, // the first fire is one interval after scheduling
        {1.0f, 1.0f / 60.0f, 60, 1}, {1.0f, 1.0f / 60.0f, 600, 10},
        {1.0f, 5.0f, 1, 5}, // one large step crosses five intervals
        {0.5f, 0.3f, 4, 2},
    };
    for (const auto& c : cases) {
        auto node = Node::create();
        scene->addChild(node);
        std::vector<float> dts;
        // With interval 0.5 and step 0.3, the elapsed time passes 0.5 on the second step and 1.0
        // on the fourth, so four steps give two fires.
        node->schedule([&](float dt) { dts.push_back(dt); }, c.interval, "tick");
        steps(c.stepCount, c.step);
        EXPECT_EQ(static_cast<int>(dts.size()), c.expectedFires)
            << "interval " << c.interval << " step " << c.step << " x" << c.stepCount;
        for (float dt : dts) {
            EXPECT_FLOAT_EQ(dt, c.interval);
        }
        // The callback refers to dts, which dies with this pass of the loop, so the node must go
        // before the next case steps the engine.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, CallbacksFireInSchedulingOrderAfterActions) {
    std::vector<std::string> order;
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // b is scheduled first although a was added to the scene first, so the result shows that
    // scheduling order decides, not tree order.
    b->schedule([&](float) { order.push_back("b"); }, 0.0f, "k");
    a->schedule([&](float) { order.push_back("a"); }, 0.0f, "k");
    // Re-scheduling keeps the first slot.
    b->schedule([&](float) { order.push_back("b2"); }, 0.0f, "k");
    steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b2", "a"}));
}

TEST_F(SchedulerTest, PerStepUpdateGetsTheStep) {
    auto node = Node::create();
    scene->addChild(node);
    float got = 0.0f;
    // An interval of 0 means one call per step, with the length of the step as dt.
    node->schedule([&](float dt) { got = dt; }, 0.0f, "u");
    Director::getInstance().step(0.25f);
    EXPECT_FLOAT_EQ(got, 0.25f);
}

TEST_F(SchedulerTest, ReschedulingFromInsideItsOwnCallResetsElapsed) {
    auto node = Node::create();
    scene->addChild(node);
    int fast = 0;
    int slow = 0;
    node->schedule(
        [&](float) {
            ++fast;
            // Replace ourselves with a 2 s interval: the rest of this big step must not fire.
            node->schedule([&](float) { ++slow; }, 2.0f, "tick");
        },
        1.0f, "tick");
    // The first fire uses 1 s of the 5 s. The 4 s left would hold two 2 s intervals, so slow
    // staying at 0 shows that the new schedule starts from zero.
    Director::getInstance().step(5.0f);
    EXPECT_EQ(fast, 1);
    EXPECT_EQ(slow, 0);
    steps(1, 2.0f);
    EXPECT_EQ(slow, 1);
}

TEST_F(SchedulerTest, OnceFiresOnceAndUnscheduleStops) {
    auto node = Node::create();
    scene->addChild(node);
    int once = 0;
    int repeat = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    node->schedule([&](float) { ++repeat; }, 0.1f, "rep");
    steps(60);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("once"));
    node->unschedule("rep");
    // Comparing with the count at this moment avoids relying on an exact number of 0.1 s fires.
    const int before = repeat;
    steps(60);
    EXPECT_EQ(repeat, before);
}

TEST_F(SchedulerTest, NodeOutsideRunningSceneWaitsAndRemovalDropsSchedules) {
    auto node = Node::create();
    int fires = 0;
    node->schedule([&](float) { ++fires; }, 0.0f, "u");
    steps(3);
    EXPECT_EQ(fires, 0); // not in the scene yet
    scene->addChild(node);
    steps(3);
    EXPECT_EQ(fires, 3);
    node->removeFromParent(false); // kept, but paused
    steps(3);
    EXPECT_EQ(fires, 3);
    scene->addChild(node);
    steps(1);
    EXPECT_EQ(fires, 4);
    node->removeFromParent(); // for good
    EXPECT_FALSE(node->isScheduled("u"));
}

TEST_F(SchedulerTest, CallbackMayRemoveItsOwnNode) {
    int fires = 0;
    {
        auto node = Node::create();
        scene->addChild(node);
        // The lambda takes a raw pointer because a captured shared_ptr would make the node's own
        // callback keep it alive.
        Node* raw = node.get();
        node->schedule(
            [&, raw](float) {
                ++fires;
                raw->removeFromParent();
                // The second call finds the node already detached and must do nothing.
                raw->removeFromParent();
            },
            0.0f, "u");
    }
    steps(3);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SchedulerTest, StoppedAnimationStepsNothing) {
    auto node = Node::create();
    scene->addChild(node);
    int fires = 0;
    node->schedule([&](float) { ++fires; }, 0.0f, "u");
    Director::getInstance().stopAnimation();
    steps(5);
    EXPECT_EQ(fires, 0);
    Director::getInstance().startAnimation();
    steps(1);
    // One fire, not six: the stopped steps are not made up later.
    EXPECT_EQ(fires, 1);
}
