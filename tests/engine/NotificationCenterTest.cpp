/*
 * Checks how the process-wide notification center delivers posts: in order of adding, once per
 * pair of target and name, and predictably when handlers add, remove or post while a delivery is
 * under way. Targets are only addresses used as keys, so plain ints can stand for them. Handlers
 * write into locals of the test, which are then compared with the expected sequence. The last test
 * goes through the scene graph instead, where removing nodes must drop their observers.
 */
#include "engine/NotificationCenter.h"

#include "engine/Director.h"
#include "engine/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::NotificationCenter;

// The center outlives each test, so it is emptied on both sides: before, against observers left by
// other code, and after, because the handlers hold references to locals that end with the test.
class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { centre.clear(); }
    void TearDown() override { centre.clear(); }
    NotificationCenter& centre = NotificationCenter::getInstance();
    int a = 0, b = 0, c = 0; // targets
};

TEST_F(NotificationCenterTest, DuplicateObserverOfOneTargetIsIgnored) {
    int heard = 0;
    centre.addObserver(&a, "n", [&] { ++heard; });
    centre.addObserver(&a, "n", [&] { heard += 100; });
    centre.addObserver(&b, "n", [&] { ++heard; });
    centre.post("n");
    // The first handler stays and the second is dropped: 1 + 1. Replacing the first would give
    // 101, and keeping both 102.
    EXPECT_EQ(heard, 2);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsSkippedAndAddedOneWaits) {
    std::vector<std::string> order;
    centre.addObserver(&a, "n", [&] {
        order.push_back("a");
        centre.removeAllObservers(&b);
        // The second post runs this line again, but c is already registered by then, so it is
        // ignored and "c" is heard just once.
        centre.addObserver(&c, "n", [&] { order.push_back("c"); });
    });
    centre.addObserver(&b, "n", [&] { order.push_back("b"); });
    centre.post("n");
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    centre.post("n");
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a", "c"}));
}

TEST_F(NotificationCenterTest, NestedPostsDeliverInOrder) {
    std::vector<std::string> order;
    centre.addObserver(&a, "outer", [&] {
        order.push_back("outer-a");
        centre.post("inner");
    });
    centre.addObserver(&b, "outer", [&] { order.push_back("outer-b"); });
    centre.addObserver(&b, "inner", [&] { order.push_back("inner-b"); });
    centre.post("outer");
    // A nested post runs to its end before the outer one goes on to its next observer.
    EXPECT_EQ(order, (std::vector<std::string>{"outer-a", "inner-b", "outer-b"}));
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfWhileRunning) {
    int heard = 0;
    centre.addObserver(&a, "n", [&] {
        ++heard;
        // The handler removes itself while it is being called, so the center must not destroy or
        // skip over anything the running delivery still needs.
        centre.removeObserver(&a, "n");
    });
    centre.post("n");
    centre.post("n");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(centre.observerCount("n"), 0u);
}

// Many targets on one name: delivery keeps the order of adding through removals of every kind.
TEST_F(NotificationCenterTest, ThousandsOfObserversKeepTheirOrderThroughRemovals) {
    constexpr int kCount = 10000;
    std::vector<int> targets(kCount);
    std::vector<int> heard;
    for (int i = 0; i < kCount; ++i) {
        centre.addObserver(&targets[i], "n", [&heard, i] { heard.push_back(i); });
        centre.addObserver(&targets[i], "n", [&heard] { heard.push_back(-1); }); // ignored
        centre.addObserver(&targets[i], "other", [] {});
    }
    EXPECT_EQ(centre.observerCount("n"), static_cast<std::size_t>(kCount));
    // Every third by name, every third (offset) by target: the rest still hear, in order.
    for (int i = 0; i < kCount; i += 3) {
        // Removes the target from "n" alone; it stays registered for "other".
        centre.removeObserver(&targets[i], "n");
    }
    for (int i = 1; i < kCount; i += 3) {
        centre.removeAllObservers(&targets[i]);
    }
    centre.post("n");
    std::vector<int> expected;
    // What remains is 2, 5, 8 and so on up to 9998: 10000 less 3334 removed by name and 3333
    // removed by target. A -1 in `heard` would mean that a duplicate got through.
    for (int i = 2; i < kCount; i += 3) {
        expected.push_back(i);
    }
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(centre.observerCount("n"), expected.size());
    // Only the removals by target touched "other": (10000 + 1) / 3 = 3333 of them, which leaves
    // 6667.
    EXPECT_EQ(centre.observerCount("other"), static_cast<std::size_t>(kCount - (kCount + 1) / 3));
    // Removed and added again: it hears again, now last.
    centre.addObserver(&targets[0], "n", [&heard] { heard.push_back(0); });
    heard.clear();
    centre.post("n");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 0);
    EXPECT_EQ(heard.size(), expected.size() + 1);
}

// During a post the snapshot holds: removals skip, additions wait, and a nested post of the same
// name sees what is present when it begins.
TEST_F(NotificationCenterTest, APostAtScaleSkipsRemovedAndWaitsForAdded) {
    constexpr int kCount = 2000;
    std::vector<int> targets(kCount + 1);
    std::vector<int> heard;
    int newcomer = 0;
    bool nestedOnce = false;
    for (int i = 0; i < kCount; ++i) {
        centre.addObserver(&targets[i], "n", [&, i] {
            heard.push_back(i);
            // Only the first call of observer 0 goes further; without the flag the nested post
            // would call it again and recurse without end.
            if (i != 0 || nestedOnce) {
                return;
            }
            nestedOnce = true;
            // None of these has had its turn in the outer post yet, so neither post may call them.
            for (int j = kCount / 2; j < kCount; ++j) {
                centre.removeAllObservers(&targets[j]);
            }
            centre.addObserver(&targets[kCount], "n", [&] { ++newcomer; });
            heard.push_back(-1);
            centre.post("n");
            heard.push_back(-2);
        });
    }
    centre.post("n");
    // Observer 0 writes 0 and -1, the nested post writes 0 to 999, then comes -2, and the outer
    // post resumes at 1. The second pass therefore starts from 1.
    std::vector<int> expected{0, -1};
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = pass; i < kCount / 2; ++i) {
            expected.push_back(i);
        }
        if (pass == 0) {
            expected.push_back(-2);
        }
    }
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(newcomer, 1); // the nested post only
    EXPECT_EQ(centre.observerCount("n"), static_cast<std::size_t>(kCount / 2 + 1));
}

// A released node's observers go with it, for a big subtree too.
TEST_F(NotificationCenterTest, RemovingASubtreeDropsItsObservers) {
    auto& director = engine::Director::getInstance();
    director.reset();
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    auto root = engine::Node::create();
    scene->addChild(root);
    int heard = 0;
    for (int i = 0; i < 3000; ++i) {
        auto child = engine::Node::create();
        root->addChild(child);
        if (i % 2 == 0) {
            centre.addObserver(child.get(), "n", [&heard] { ++heard; });
        }
    }
    // The large weight keeps the two sources apart in one number: the scene adds 1000000, and the
    // 1500 children with an even index add one each.
    centre.addObserver(scene.get(), "n", [&heard] { heard += 1000000; });
    centre.post("n");
    EXPECT_EQ(heard, 1000000 + 1500);
    // Only the top node is removed by hand; cleanup must reach the children, leaving the scene's
    // observer as the only one.
    root->removeFromParent();
    EXPECT_EQ(centre.observerCount("n"), 1u);
    heard = 0;
    centre.post("n");
    EXPECT_EQ(heard, 1000000);
    director.reset();
}
