#include "engine/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::NotificationCenter;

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
    EXPECT_EQ(heard, 2);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsSkippedAndAddedOneWaits) {
    std::vector<std::string> order;
    centre.addObserver(&a, "n", [&] {
        order.push_back("a");
        centre.removeAllObservers(&b);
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
    EXPECT_EQ(order, (std::vector<std::string>{"outer-a", "inner-b", "outer-b"}));
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfWhileRunning) {
    int heard = 0;
    centre.addObserver(&a, "n", [&] {
        ++heard;
        centre.removeObserver(&a, "n");
    });
    centre.post("n");
    centre.post("n");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(centre.observerCount("n"), 0u);
}
