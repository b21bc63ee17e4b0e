/*
 * Exercises the scene graph through its public calls: child order and lookup, entering and
 * leaving, cleanup, cascaded opacity and colour, space conversion and stored positions. Nodes are
 * made loose and start running only when they, or a node above them, join the running `scene`.
 * Where time matters, `steps(n)` advances n frames of 1/60 second, which is when schedules fire
 * and actions move. Raw pointers in the checks stay good because a parent or a local shared
 * pointer holds the node.
 */
#include "EngineFixture.h"

#include "engine/Actions.h"
#include "engine/NotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using engine::Director;
using engine::Node;
using engine::NotificationCenter;

using NodeTest = EngineTest;

TEST_F(NodeTest, ChildrenOrderByLocalZStableAmongEqualsAndLookupTakesTheFirst) {
    auto parent = Node::create();
    auto a = Node::create();
    auto b = Node::create();
    auto c = Node::create();
    // Both a and c have z 1 and b has z 0, so b must slot in before a, while c goes behind its
    // equal a.
    parent->addChild(a, 1, "same");
    parent->addChild(b, 0, "same");
    parent->addChild(c, 1, "c");
    ASSERT_EQ(parent->getChildren().size(), 3u);
    EXPECT_EQ(parent->getChildren()[0], b);
    EXPECT_EQ(parent->getChildren()[1], a);
    EXPECT_EQ(parent->getChildren()[2], c);
    // Lookup by name follows the sorted order, not the order of adding: a was added first, but b
    // comes earlier in the list.
    EXPECT_EQ(parent->getChildByName("same"), b.get());
    // Changing z on a child already in place must move it at once, without a frame in between.
    a->setLocalZOrder(-1);
    EXPECT_EQ(parent->getChildren()[0], a);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
}

// Children added in any z order sit as a stable sort by z would put them: appended after equal
// and lower ones, slotted in before the first higher one.
TEST_F(NodeTest, ChildrenAddedInAnyZOrderSitAsAStableSortByZ) {
    const std::vector<std::vector<int>> cases = {
        {0, 0, 0}, {1, 2, 3}, {3, 2, 1}, {2, 0, 2, 1, 0, 3, 1}, {-1, 5, -1, 5, 0}};
    for (const auto& zs : cases) {
        auto parent = Node::create();
        std::vector<std::pair<int, Node*>> expected;
        for (const int z : zs) {
            auto child = Node::create();
            parent->addChild(child, z);
            // The parent keeps the child alive after the local shared pointer ends, so the raw
            // pointer stays good for the comparison below.
            expected.emplace_back(z, child.get());
        }
        // The standard stable sort serves as the model. For {2, 0, 2, 1, 0, 3, 1} it puts the
        // children in the order of adding 1, 4, 3, 6, 0, 2, 5.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ASSERT_EQ(parent->getChildren().size(), zs.size());
        for (std::size_t i = 0; i < zs.size(); ++i) {
            EXPECT_EQ(parent->getChildren()[i].get(), expected[i].second)
                << "case of " << zs.size() << " at " << i;
        }
    }
}

TEST_F(NodeTest, PathLookupStopsAtTheFirstMissingLink) {
    auto root = Node::create();
    auto mid = Node::create();
    auto leaf = Node::create();
    root->addChild(mid, 0, "1");
    mid->addChild(leaf, 0, "437");
    EXPECT_EQ(root->findPath({"1", "437"}), leaf.get());
    EXPECT_EQ(root->findPath("1/437"), leaf.get());
    // The leaf "437" does exist further down, but a lookup must not step over the link that is
    // missing.
    EXPECT_EQ(root->findPath({"1", "nope", "437"}), nullptr);
    EXPECT_EQ(root->findPath("nope/437"), nullptr);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    // Passing false takes the node out without cleanup; the local `parent` keeps the subtree alive
    // for the next check.
    parent->removeFromParent(false);
    EXPECT_FALSE(child->isRunning());
}

// A child's enter handler that changes its siblings must not keep any other child from
// entering or leaving with the parent.
TEST_F(NodeTest, EnterAndExitReachEveryChildWhenAHandlerChangesTheSiblings) {
    // Runs a handler from inside its own enter call. The base call comes first, so the node has
    // entered before the handler touches the siblings.
    struct Meddler : Node {
        std::function<void()> onEnterDo;
        void onEnter() override {
            Node::onEnter();
            if (onEnterDo) {
                onEnterDo();
            }
        }
    };
    auto parent = Node::create();
    auto first = Node::create();
    auto meddler = std::make_shared<Meddler>();
    auto third = Node::create();
    auto fourth = Node::create();
    parent->addChild(first);
    parent->addChild(meddler);
    parent->addChild(third);
    parent->addChild(fourth);
    auto newcomer = Node::create();
    // This runs while the parent is walking its children, and leaves them as newcomer, fourth,
    // third. A plain index walk, now at 1, would go on to index 2, find third there and miss
    // fourth, which has slid down to 1.
    meddler->onEnterDo = [&] {
        first->removeFromParent();
        meddler->removeFromParent();
        parent->addChild(newcomer, -1);
        third->setLocalZOrder(5);
    };
    scene->addChild(parent);
    EXPECT_TRUE(third->isRunning());
    EXPECT_TRUE(fourth->isRunning());
    EXPECT_TRUE(newcomer->isRunning());
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(meddler->isRunning());
    parent->removeFromParent(false);
    for (const auto& child : parent->getChildren()) {
        EXPECT_FALSE(child->isRunning());
    }
}

TEST_F(NodeTest, RemovalForGoodDropsObserversAndCallsCleanupOncePerNode) {
    // Counts cleanups into an int owned by the test, so the count can be read whatever happens to
    // the nodes.
    struct Counted : Node {
        int* cleanups;
        explicit Counted(int* c) : cleanups(c) {}
        void onCleanup() override { ++*cleanups; }
    };
    int cleanups = 0;
    int heard = 0;
    auto parent = std::make_shared<Counted>(&cleanups);
    auto child = std::make_shared<Counted>(&cleanups);
    parent->addChild(child);
    scene->addChild(parent);
    NotificationCenter::getInstance().addObserver(child.get(), "n", [&] { ++heard; });
    // Without an argument the removal is for good: cleanup runs on the parent and on the child
    // below it. That gives the 2 expected at the end, as the second call finds no parent and adds
    // nothing.
    parent->removeFromParent();
    parent->removeFromParent(); // twice is harmless
    NotificationCenter::getInstance().post("n");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(cleanups, 2);
}

TEST_F(NodeTest, ReparentKeepsSchedules) {
    auto a = Node::create();
    auto b = Node::create();
    auto moving = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(moving);
    int fires = 0;
    // An interval of 0 fires once a frame. Two fires in two frames show that the move neither
    // dropped the schedule nor doubled it.
    moving->schedule([&](float) { ++fires; }, 0.0f, "u");
    moving->reparent(b.get(), 3);
    EXPECT_EQ(moving->getParent(), b.get());
    steps(2);
    EXPECT_EQ(fires, 2);
}

TEST_F(NodeTest, OpacityAndColourCascade) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor({180, 180, 180});
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, kept as 64. The child's
    // own colour is never set, so the parent's 180 comes through unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{180, 180, 180}));
}

TEST_F(NodeTest, WorldAndNodeSpaceRoundTripThroughScaleRotationAndAnchor) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    auto child = Node::create();
    child->setContentSize({50, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);
    parent->addChild(child);
    // The child's anchor sits at its position in the parent: world = 100 + 2*10, 200.
    const engine::Vec2 centre = child->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(centre.x, 120.0f, 1e-3);
    EXPECT_NEAR(centre.y, 200.0f, 1e-3);
    // A point away from the anchor is used, so anchor offset, rotation and scale must all cancel
    // on the way back.
    const engine::Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace({7, 3}));
    EXPECT_NEAR(back.x, 7.0f, 1e-3);
    EXPECT_NEAR(back.y, 3.0f, 1e-3);
    // Rotated by 90 degrees the 50 x 20 box stands upright in the parent.
    const engine::Rect box = child->getBoundingBox();
    // The box is measured in the parent's space, so the parent's own scale of 2 does not enter: 20
    // x 50, not 40 x 100.
    EXPECT_NEAR(box.size.width, 20.0f, 1e-3);
    EXPECT_NEAR(box.size.height, 50.0f, 1e-3);
}

TEST_F(NodeTest, HiddenAncestorHidesInTree) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setVisible(false);
    // isVisible gives the node's own flag; isVisibleInTree also asks the ancestors.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleInTree());
}

TEST_F(NodeTest, UnknownSpriteFrameGivesAnEmptySpriteNotNull) {
    auto sprite = engine::Sprite::createWithSpriteFrameName("no/such/frame.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->hasEmptyFrame());
}

TEST_F(NodeTest, TheDefaultCameraIsANodeThatA3DMoveToCarries) {
    engine::Node* camera = scene->getDefaultCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "the camera is not a child";
    const engine::Vec3 home = scene->getCameraPosition();
    EXPECT_EQ(camera->getPosition3D(), home);
    camera->runAction(engine::MoveTo::create(1.5f, home + engine::Vec3{0, 0, -300}));
    // 45 frames are 0.75 of the 1.5 seconds, so the camera has gone half of the 300 points.
    steps(45);
    EXPECT_NEAR(scene->getCameraPosition().z, home.z - 150.0f, 0.5f);
    steps(45);
    EXPECT_EQ(scene->getCameraPosition(), (home + engine::Vec3{0, 0, -300}));
}

// Positions are kept in a store shared by all nodes: each node keeps its own while others come
// and go, and a new node starts at the origin where a gone one's place is taken again.
TEST_F(NodeTest, EachNodeKeepsItsOwnPlaceWhileOthersComeAndGo) {
    std::vector<std::shared_ptr<Node>> nodes;
    for (int i = 0; i < 1500; ++i) {
        nodes.push_back(Node::create());
        // Each node gets a position no other has, so a mixed-up place in the store shows as a
        // wrong value.
        nodes.back()->setPosition(static_cast<float>(i), -static_cast<float>(i));
    }
    for (std::size_t i = 0; i < nodes.size(); i += 2) {
        nodes[i].reset();
    }
    for (std::size_t i = 0; i < nodes.size(); i += 2) {
        nodes[i] = Node::create();
        // Checked before anything is set, since a place taken again could still hold the old
        // node's numbers.
        EXPECT_EQ(nodes[i]->getPosition(), (engine::Vec2{})) << i;
        nodes[i]->setPosition3D({1.0f, 2.0f, 3.0f});
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const float v = static_cast<float>(i);
        const engine::Vec2 expected = i % 2 == 0 ? engine::Vec2{1.0f, 2.0f} : engine::Vec2{v, -v};
        ASSERT_EQ(nodes[i]->getPosition(), expected) << i;
    }
}
