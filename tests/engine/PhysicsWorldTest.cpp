/*
 * Drives the physics world through whole engine frames, with bodies attached to scene nodes, and
 * checks contacts, bounce, friction, the syncing of nodes and bodies, repeatability and the
 * refusal of bad shapes. The fixture gives the running scene a world and logs every delivered
 * contact as a pair of tags; its helpers build a body, hang it on a node and add that node to the
 * scene. The order of adding matters, since the older body comes first in a contact. Expected
 * values are worked out from gravity, speed and time, with a tolerance for the stepwise
 * simulation.
 */
#include "EngineFixture.h"

#include "engine/Actions.h"
#include "engine/Diagnostics.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using engine::Diagnostics;
using engine::Director;
using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsBodyType;
using engine::PhysicsContact;
using engine::PhysicsMaterial;
using engine::PhysicsWorld;
using engine::Size;
using engine::Vec2;

namespace {

// The falls and sliding distances expected below are computed from this 500, so they change with
// it.
constexpr float kGravity = -500.0f;
constexpr float kBallRadius = 13.0f;

/// A running scene with a world of gravity (0, -500) and a log of the contacts delivered.
class PhysicsTest : public EngineTest {
protected:
    // The base set-up comes first, because it provides the `scene` that the world is attached to.
    // The world must be there before a test adds bodies.
    void SetUp() override {
        EngineTest::SetUp();
        Diagnostics::clear();
        world = PhysicsWorld::create({0.0f, kGravity});
        scene->setPhysicsWorld(world);
        world->addContactListener([this](const PhysicsContact& c) {
            // Tags are stored instead of node pointers, so the log can still be read after a
            // handler has removed a node.
            contacts.emplace_back(c.nodeA->getTag(), c.nodeB->getTag());
        });
    }

    /// A node at p with the body, added to the scene.
    Node* place(const std::shared_ptr<PhysicsBody>& body, Vec2 p, int tag) {
        // Position, tag and body are all set before the node joins the scene, so the body starts
        // out at p and not at the origin.
        auto node = Node::create();
        node->setPosition(p);
        node->setTag(tag);
        node->setPhysicsBody(body);
        scene->addChild(node);
        // The scene now owns the node. The raw pointer is good only while the node stays there, or
        // while someone holds a shared pointer to it.
        return node.get();
    }

    /// A dynamic ball that reports its contacts.
    Node* ball(Vec2 p, float restitution = 0.0f, float friction = 0.5f, int tag = 0) {
        auto body = PhysicsBody::createCircle(kBallRadius, {1.0f, restitution, friction});
        // A contact is reported only if each body's test mask meets the other's category, so the
        // ball and the ground both have to ask.
        body->setContactTestBitmask(1);
        return place(body, p, tag);
    }

    /// A flat static ground: a chain of three edges along y = 0, border 2.
    Node* ground(float restitution = 0.0f, float friction = 0.5f, int tag = 100) {
        // The joints at -1 and 1 lie right under a ball at x = 0, which may touch several edges at
        // once; that must still count as one contact.
        auto body = PhysicsBody::createEdgeChain({{-400, 0}, {-1, 0}, {1, 0}, {400, 0}},
                                                 {1.0f, restitution, friction}, 2.0f);
        body->setContactTestBitmask(1);
        return place(body, {0, 0}, tag);
    }

    std::shared_ptr<PhysicsWorld> world;
    // Tags of nodeA and nodeB for each contact, in order of delivery over all steps of the test.
    std::vector<std::pair<int, int>> contacts;
};

/// The centre height of a ball resting on the ground.
constexpr float kRestHeight = kBallRadius + 2.0f;

// [SECTION] Contact begin

struct ContactCase {
    // Also becomes the test's name once its punctuation and spaces are replaced, so it must stay
    // unique after that.
    const char* name;
    // The cases hold functions that make bodies, not bodies, so each test gets fresh ones after
    // the set-up and none are made during static initialisation.
    std::function<std::shared_ptr<PhysicsBody>()> obstacle;
    std::function<std::shared_ptr<PhysicsBody>()> faller;
    // Two bodies collide only if each one's collision mask shares a bit with the other's category.
    // The test masks decide separately whether a touch is reported, so a pair can collide in
    // silence.
    std::uint32_t fallerCategory, fallerCollision, fallerTest;
    std::uint32_t obstacleCategory, obstacleCollision, obstacleTest;
    std::size_t contacts;
    // Tells whether the faller is held up by the obstacle or falls through it.
    bool collides;
};

std::shared_ptr<PhysicsBody> fallingBall() {
    return PhysicsBody::createCircle(kBallRadius);
}

std::shared_ptr<PhysicsBody> fallingBox() {
    auto body = PhysicsBody::createBox({20, 20});
    // Keeps the box upright, so it lands flat on its side instead of tipping on a corner.
    body->setRotationEnable(false);
    return body;
}

std::shared_ptr<PhysicsBody> flatChain() {
    // The faller lands on the joint of two edges: still one touch.
    return PhysicsBody::createEdgeChain({{-100, 0}, {0, 0}, {100, 0}}, {}, 2.0f);
}

std::shared_ptr<PhysicsBody> staticCircle() {
    auto body = PhysicsBody::createCircle(10.0f);
    // Circles and boxes are created dynamic; without this the obstacle would fall along with the
    // faller.
    body->setDynamic(false);
    return body;
}

std::shared_ptr<PhysicsBody> staticBox() {
    // The offset of -10 with a height of 20 puts the top at y = 0, the height the faller check
    // relies on.
    auto body = PhysicsBody::createBox({200, 20}, {}, {0, -10});
    body->setDynamic(false);
    return body;
}

std::shared_ptr<PhysicsBody> edgeBox() {
    // The centre at -12 puts the top edge at -2, and the border of 2 brings the surface up to 0.
    return PhysicsBody::createEdgeBox({200, 20}, {}, 2.0f, {0, -12});
}

std::shared_ptr<PhysicsBody> edgeOctagonPlusOne() {
    // Nine points: more than one Box2D polygon holds.
    std::vector<Vec2> points;
    // The points lie on a circle of radius 60 around (0, -60). The start angle of a quarter turn
    // puts the first one at about (0, 0), so the ball comes down on the joint where the outline
    // closes.
    for (int i = 0; i < 9; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 9.0f + 1.5708f;
        points.push_back({60.0f * std::cos(a), 60.0f * std::sin(a) - 60.0f});
    }
    return PhysicsBody::createEdgePolygon(points, {}, 2.0f);
}

constexpr std::uint32_t kAll = PhysicsBody::kAllBits;

// In the silent cases the bodies still collide: with faller category 2 and obstacle test mask 1, 2
// & 1 is 0, so nothing is reported. In the last two rows one collision check fails, 1 & 4 or 2 &
// 1, and that one side is enough to let the faller through.
const ContactCase kContactCases[] = {
    {"ball on edge chain joint", flatChain, fallingBall, kAll, kAll, 1, kAll, kAll, 1, 1, true},
    {"ball on static circle", staticCircle, fallingBall, kAll, kAll, 1, kAll, kAll, 1, 1, true},
    {"ball on solid box", staticBox, fallingBall, kAll, kAll, 1, kAll, kAll, 1, 1, true},
    {"ball on edge box", edgeBox, fallingBall, kAll, kAll, 1, kAll, kAll, 1, 1, true},
    {"ball on 9-point edge polygon", edgeOctagonPlusOne, fallingBall, kAll, kAll, 1, kAll, kAll, 1,
     1, true},
    {"box on edge chain", flatChain, fallingBox, kAll, kAll, 1, kAll, kAll, 1, 1, true},
    {"box on edge box", edgeBox, fallingBox, kAll, kAll, 1, kAll, kAll, 1, 1, true},
    {"faller asks nothing", flatChain, fallingBall, kAll, kAll, 0, kAll, kAll, 1, 0, true},
    {"obstacle's test mask misses", flatChain, fallingBall, 2, kAll, 1, 1, kAll, 1, 0, true},
    {"categories meet test masks", flatChain, fallingBall, 2, kAll, 4, 4, kAll, 2, 1, true},
    {"collision mask keeps apart", flatChain, fallingBall, 2, 4, 1, 1, kAll, 1, 0, false},
    {"other side keeps apart", flatChain, fallingBall, 2, kAll, 1, 1, 1, 1, 0, false},
};

class ContactTable : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTable, ReportsOneBeginPerTouchAfterTheStepWhenMasksAgree) {
    const ContactCase& c = GetParam();
    auto obstacle = c.obstacle();
    obstacle->setCategoryBitmask(c.obstacleCategory);
    obstacle->setCollisionBitmask(c.obstacleCollision);
    obstacle->setContactTestBitmask(c.obstacleTest);
    // Placed before the faller, which makes it the older body and so nodeA, giving the pair (7,
    // 3).
    place(obstacle, {0, 0}, 7);
    auto faller = c.faller();
    faller->setCategoryBitmask(c.fallerCategory);
    faller->setCollisionBitmask(c.fallerCollision);
    faller->setContactTestBitmask(c.fallerTest);
    Node* node = place(faller, {0, 60}, 3);

    // Stays true if no contact comes, so it tells something only in the cases that expect one.
    bool syncedBeforeDelivery = true;
    world->addContactListener([&](const PhysicsContact& contact) {
        // Handlers are called after the step, when the world is unlocked and the nodes already
        // carry their new positions. That is what lets them add and remove bodies.
        syncedBeforeDelivery = syncedBeforeDelivery && !world->isLocked() &&
                               contact.nodeB->getPosition() == contact.bodyB->getPosition();
    });
    // Two seconds. The drop to a flat surface at 0 is about 47 points for the ball and takes under
    // half a second, so the rest of the time would reveal a repeated report.
    steps(120);
    EXPECT_EQ(contacts.size(), c.contacts);
    if (!contacts.empty()) {
        EXPECT_EQ(contacts.front(), std::make_pair(7, 3)) << "the older body comes first";
    }
    EXPECT_TRUE(syncedBeforeDelivery);
    if (c.collides) {
        EXPECT_GT(node->getPositionY(), 0.0f);
    } else {
        // With nothing to stop it the faller drops 0.5 * 500 * 4 = 1000 points in two seconds, far
        // past this limit.
        EXPECT_LT(node->getPositionY(), -200.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ContactTable, ::testing::ValuesIn(kContactCases), [](const auto& param) {
        // GoogleTest takes only letters, digits and underscores here, so "box on edge box" becomes
        // "box_on_edge_box".
        std::string name = param.param.name;
        std::replace_if(
            name.begin(), name.end(),
            [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST_F(PhysicsTest, ContactsComeInCreationOrderAndHandlersMayRemoveBodies) {
    ground();
    // The three balls start at the same height and land in the same step, so their contacts are
    // waiting together when the first handler runs.
    Node* first = ball({-100, 40}, 0.0f, 0.5f, 1);
    ball({0, 40}, 0.0f, 0.5f, 2);
    ball({100, 40}, 0.0f, 0.5f, 3);
    // The first handler removes the third ball: its pending contact is dropped, nothing breaks.
    world->addContactListener([&](const PhysicsContact& c) {
        if (c.nodeB == first) {
            scene->getChildByTag(3)->removeFromParent();
            ball({200, 200}, 0.0f, 0.5f, 4);
        }
    });
    steps(120);
    // Ball 3 is missing although it had landed. Ball 4, made inside the handler, falls 185 points
    // in about 0.86 seconds and still lands within the 120 frames.
    const std::vector<std::pair<int, int>> expected = {{100, 1}, {100, 2}, {100, 4}};
    EXPECT_EQ(contacts, expected);
}

// [SECTION] Material mixing

struct BounceCase {
    // The rebound speed scales with the product of the two restitutions and the height with its
    // square: 1.1 * 0.8 = 0.88, and 0.88 squared is 0.7744.
    float ball, edge, heightRatio;
};

class BounceTable : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTable, ReboundHeightFollowsTheProductOfRestitutions) {
    const BounceCase& c = GetParam();
    ground(c.edge);
    Node* node = ball({0, 215}, c.ball);
    node->getPhysicsBody()->setRotationEnable(false);
    const float drop = 215.0f - kRestHeight;
    float apex = 0.0f;
    // An apex of 0 means "not landed yet". That works because the centre is near 15 at the first
    // touch, never 0.
    for (int i = 0; i < 120 && apex == 0.0f; ++i) {
        steps(1);
        if (!contacts.empty()) {
            apex = node->getPositionY();
        }
    }
    ASSERT_FALSE(contacts.empty());
    // One and a half seconds cover the highest rebound: the ball lands at about 447 points a
    // second, leaves at 0.88 of that and peaks after some 0.79 seconds.
    for (int i = 0; i < 90; ++i) {
        steps(1);
        apex = std::max(apex, node->getPositionY());
    }
    // Both heights are taken from the resting centre, not from y = 0, so the ratio compares the
    // rise with the drop of 200 points.
    EXPECT_NEAR((apex - kRestHeight) / drop, c.heightRatio, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Restitution, BounceTable,
                         ::testing::Values(BounceCase{1.1f, 0.8f, 0.7744f},
                                           BounceCase{1.1f, 0.0f, 0.0f},
                                           BounceCase{0.5f, 0.5f, 0.0625f}));

TEST_F(PhysicsTest, SlidingDistanceFollowsTheProductOfFrictions) {
    // v² / (2 µ g) with µ the product: 160 points for 0.5 × 0.5, 80 for 0.5 × 1.
    const std::pair<float, float> cases[] = {{0.5f, 160.0f}, {1.0f, 80.0f}};
    float x = -600.0f;
    for (const auto& [groundFriction, distance] : cases) {
        auto floor = PhysicsBody::createEdgeChain({{-100, 0}, {400, 0}}, {1, 0, groundFriction});
        // The floor reaches from x - 100 to x + 400, and the next x lies 700 further on, so the
        // two floors never overlap.
        place(floor, {x, 0}, 100);
        Node* node = ball({x, kBallRadius + 1.0f}, 0.0f, 0.5f);
        // A ball free to turn would soon roll, and friction would stop slowing it; with rotation
        // off it slides to a halt.
        node->getPhysicsBody()->setRotationEnable(false);
        node->getPhysicsBody()->setVelocity({200, 0});
        // The longer slide lasts 200 / (0.25 * 500) = 1.6 seconds, or 96 frames, so the ball has
        // stopped by then.
        steps(150);
        EXPECT_NEAR(node->getPositionX() - x, distance, distance * 0.1f) << groundFriction;
        x += 700.0f;
    }
}

// [SECTION] Node sync

TEST_F(PhysicsTest, ObstacleMovedByAnActionPushesARestingBall) {
    ground();
    auto block = PhysicsBody::createBox({20, 40});
    block->setDynamic(false);
    // At a height of 22 the block's lower side sits at y = 2, just on the ground's surface.
    Node* pusher = place(block, {-100, 22}, 50);
    Node* resting = ball({0, kRestHeight});
    steps(30);
    pusher->runAction(engine::MoveBy::create(1.0f, Vec2{200, 0}));
    // 60 frames of the action and 12 more, to see that the ball stays clear after the block has
    // stopped.
    for (int i = 0; i < 72; ++i) {
        steps(1);
        // Measured from the block's right face, 10 points from its centre, to the ball's centre. A
        // gap near the radius of 13 means touching, and 3 points of overlap are allowed.
        const float gap = resting->getPositionX() - (pusher->getPositionX() + 10.0f);
        EXPECT_GT(gap, kBallRadius - 3.0f) << "frame " << i;
        // The face covers the 77 points to the ball in about 0.39 seconds, so by this frame the
        // ball has long been pushed and should move at nearly the block's 200 points a second.
        if (i == 50) {
            // Pushed by a moving body, not shoved out of an overlap.
            EXPECT_GT(resting->getPhysicsBody()->getVelocity().x, 150.0f);
        }
    }
    EXPECT_FLOAT_EQ(pusher->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(pusher->getPhysicsBody()->getPosition().x, 100.0f);
    EXPECT_GT(resting->getPositionX(), 110.0f + kBallRadius - 3.0f);
}

TEST_F(PhysicsTest, BodiesFollowTheirNodeAndItsAncestorsInSceneSpace) {
    auto holder = Node::create();
    holder->setPosition(300, 200);
    scene->addChild(holder);
    auto arm = Node::create();
    arm->setPosition(50, 0);
    // The body hangs on the child while the actions run on its parent, so it can only follow if
    // ancestors are taken into account.
    arm->setPhysicsBody(PhysicsBody::createEdgeBox({10, 10}));
    holder->addChild(arm);
    holder->runAction(engine::Spawn::create(engine::RotateBy::create(1.0f, 180.0f),
                                            engine::MoveBy::create(1.0f, Vec2{-40, 30})));
    // 70 frames outlast the one-second actions, so the checks cover both the movement and the rest
    // after it.
    for (int i = 0; i < 70; ++i) {
        steps(1);
        const Vec2 expected = arm->convertToWorldSpace({0, 0});
        const Vec2 actual = arm->getPhysicsBody()->getPosition();
        ASSERT_NEAR(actual.x, expected.x, 0.01f) << i;
        ASSERT_NEAR(actual.y, expected.y, 0.01f) << i;
    }
    // The holder ends at 300 - 40 = 260, and half a turn swings the arm's offset from 50 to -50.
    EXPECT_NEAR(arm->getPhysicsBody()->getPosition().x, 260.0f - 50.0f, 0.01f);
}

TEST_F(PhysicsTest, BodiesLiveInSceneSpaceWhereverTheSceneSits) {
    scene->setPosition(100, 50);
    auto board = Node::create();
    board->setPosition(200, 300);
    scene->addChild(board);
    auto node = Node::create();
    node->setPosition(10, 20);
    node->setPhysicsBody(PhysicsBody::createCircle(kBallRadius));
    board->addChild(node);
    // The position is 200 + 10 and 300 + 20. The scene's own (100, 50) is left out, because bodies
    // live inside the scene.
    EXPECT_EQ(node->getPhysicsBody()->getPosition(), (Vec2{210, 320}));
    steps(30);
    // Half a second of fall, written back in the board's space.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 20.0f - 62.5f, 3.0f);
    EXPECT_NEAR(node->getPhysicsBody()->getPosition().y, 320.0f - 62.5f, 3.0f);
}

TEST_F(PhysicsTest, GravityOffHoldsTheBallAndGravityOnDropsItEvenAfterARest) {
    Node* node = ball({0, 300});
    PhysicsBody* body = node->getPhysicsBody();
    body->setGravityEnable(false);
    steps(120);
    // An exact match: a body without gravity or speed must not drift at all, nor pick up rounding
    // errors from the syncing.
    EXPECT_EQ(node->getPosition(), (Vec2{0, 300}));
    // After two seconds at rest Box2D may have put the body to sleep, so switching gravity on has
    // to wake it as well.
    body->setGravityEnable(true);
    steps(30);
    // Half a second of fall: 0.5 × 500 × 0.25 points.
    EXPECT_NEAR(300.0f - node->getPositionY(), 62.5f, 3.0f);
}

TEST_F(PhysicsTest, ABallWithGravityNeverSleepsSoItFollowsAGravityChange) {
    ground();
    Node* node = ball({0, kRestHeight});
    // Five seconds at rest, far longer than Box2D needs to put a still body to sleep.
    steps(300);
    // Box2D wakes nothing when the world's gravity turns; a dozing ball would stay put.
    world->setGravity({300.0f, kGravity});
    steps(30);
    // A disc rolling under a sideways pull of 300 gains about 25 points in half a second, so 10
    // leaves ample room.
    EXPECT_GT(node->getPositionX(), 10.0f);
}

TEST_F(PhysicsTest, RotationOffKeepsASlidingBallUnturned) {
    for (const bool rotation : {true, false}) {
        // The two floors stand 600 points apart and are 400 wide, so the second run cannot touch
        // what the first has left behind.
        const float x = rotation ? -300.0f : 300.0f;
        place(PhysicsBody::createEdgeChain({{-200, 0}, {200, 0}}), {x, 0}, 100);
        Node* node = ball({x, kBallRadius + 1.0f});
        node->getPhysicsBody()->setRotationEnable(rotation);
        node->getPhysicsBody()->setVelocity({100, 0});
        steps(60);
        if (rotation) {
            EXPECT_GT(node->getRotation(), 90.0f) << "a ball rolling right turns clockwise";
        } else {
            EXPECT_EQ(node->getRotation(), 0.0f);
        }
    }
}

TEST_F(PhysicsTest, MovingTheNodeTeleportsTheBallAndAMoveToCarriesIt) {
    Node* node = ball({0, 400});
    steps(30);
    const float fallSpeed = node->getPhysicsBody()->getVelocity().y;
    // Setting the node's position while the ball falls must win over the body's own; the body
    // takes it over in the next step.
    node->setPosition(65, -395);
    steps(1);
    EXPECT_NEAR(node->getPhysicsBody()->getPosition().x, 65.0f, 0.001f);
    // The same step that moves the body also simulates it, so the ball is already a little lower
    // than the place it was set to.
    EXPECT_LT(node->getPositionY(), -395.0f);
    EXPECT_LT(node->getPhysicsBody()->getVelocity().y, fallSpeed) << "velocity kept";

    PhysicsBody* body = node->getPhysicsBody();
    // Gravity and both speeds are cleared so that the action alone decides where the ball goes and
    // the end can be compared exactly.
    body->setGravityEnable(false);
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
    node->setPosition(65, -395);
    node->runAction(engine::MoveTo::create(0.5f, Vec2{65, -595}));
    // The action takes 30 frames; the other ten show that the ball stays at its goal.
    steps(40);
    EXPECT_EQ(node->getPosition(), (Vec2{65, -595}));
    EXPECT_NEAR(body->getPosition().y, -595.0f, 0.001f);
}

TEST_F(PhysicsTest, AHiddenNodeKeepsItsBody) {
    ground();
    Node* node = ball({0, 100});
    node->setVisible(false);
    steps(60);
    // Hiding affects drawing only: the ball still lands, reports its one touch and comes to rest.
    EXPECT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(node->getPositionY(), kRestHeight, 1.0f);
}

TEST_F(PhysicsTest, CleanupRemovesTheBodyAndAPlainRemovalKeepsIt) {
    Node* floor = ground();
    Node* node = ball({0, 100});
    steps(60);
    ASSERT_EQ(world->getBodies().size(), 2u);

    // Out and back in without cleanup: the ball is where it was and still rests.
    auto keep = node->self();
    // `keep` now holds the only lasting reference; without it the node would be destroyed here and
    // `node` would dangle.
    node->removeFromParent(false);
    steps(10);
    scene->addChild(keep);
    steps(10);
    EXPECT_NEAR(node->getPositionY(), kRestHeight, 1.0f);
    // Going out and in again must leave the ball's body registered exactly once.
    EXPECT_EQ(world->getBodies().size(), 2u);

    floor->removeFromParent(true);
    EXPECT_EQ(world->getBodies().size(), 1u);
    // The ball had been resting on the removed floor, so losing its support must set it falling.
    steps(30);
    EXPECT_LT(node->getPositionY(), 0.0f);
    keep->removeFromParent(true);
    // Cleanup detaches the body from the node too, not just from the world, even though `keep`
    // still holds the node.
    EXPECT_EQ(keep->getPhysicsBody(), nullptr);
    EXPECT_TRUE(world->getBodies().empty());
}

// [SECTION] Fast ball, determinism, bad shapes

struct FastCase {
    // An angle of 0 flies straight at the edge and larger ones slant along it. The slanted hit is
    // slower towards the edge but slides further while touching.
    float radius, degreesFromNormal;
};

class FastBallTable : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastBallTable, NeverPassesAThinEdge) {
    const FastCase& c = GetParam();
    world->setGravity({0, 0});
    place(PhysicsBody::createEdgeChain({{0, -2000}, {0, 2000}}, {1, 0.5f, 0.5f}, 1.0f), {0, 0},
          100);
    auto body = PhysicsBody::createCircle(c.radius, {1, 1.0f, 0.0f});
    body->setGravityEnable(false);
    Node* node = place(body, {-300, 0}, 1);
    const float a = c.degreesFromNormal * 3.14159265f / 180.0f;
    // 2000 points a second is 33 a frame, more than the diameter of either ball (26 and 6), so
    // testing only the end position of each frame could miss the edge.
    body->setVelocity({2000.0f * std::cos(a), 2000.0f * std::sin(a)});
    // In one second the ball flies at most 2000 points, so it cannot reach the end of the edge and
    // go round it.
    for (int i = 0; i < 60; ++i) {
        steps(1);
        ASSERT_LT(node->getPositionX(), 0.0f) << "frame " << i;
    }
    EXPECT_LT(body->getVelocity().x, 0.0f) << "bounced back";
}

INSTANTIATE_TEST_SUITE_P(Angles, FastBallTable,
                         ::testing::Values(FastCase{13.0f, 0.0f}, FastCase{13.0f, 60.0f},
                                           FastCase{3.0f, 0.0f}, FastCase{3.0f, 45.0f}));

/// The ball positions of a small board after ten seconds, from a fresh engine.
std::vector<Vec2> runBoard(unsigned seed) {
    auto& director = Director::getInstance();
    // This drops the fixture's scene and starts over, so a test that calls runBoard should not go
    // on using `scene`.
    director.reset();
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    scene->setPhysicsWorld(PhysicsWorld::create({0, kGravity}));
    // The generator's sequence for a seed is fixed by the C++ standard, but the distribution's
    // results may differ between libraries. Runs are therefore compared with each other, not with
    // stored numbers.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> jitter(-20.0f, 20.0f);
    std::vector<std::shared_ptr<Node>> balls;
    auto add = [&](std::shared_ptr<PhysicsBody> body, Vec2 p) {
        auto node = Node::create();
        node->setPosition(p);
        node->setPhysicsBody(body);
        scene->addChild(node);
        return node;
    };
    // Left wall, floor and right wall in one chain, open at the top where the balls come in.
    add(PhysicsBody::createEdgeChain({{-200, 300}, {-200, 0}, {200, 0}, {200, 300}}, {1, .8f, .5f},
                                     2.0f),
        {0, 0});
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            auto peg = PhysicsBody::createCircle(5, {1, 0.8f, 0.5f});
            peg->setDynamic(false);
            // Odd rows are shifted by 35, half the spacing of 70, so a ball falling between two
            // pegs meets one in the next row.
            add(peg, {-140.0f + 70.0f * col + 35.0f * (row % 2), 60.0f + 50.0f * row});
        }
    }
    for (int i = 0; i < 5; ++i) {
        // Only x is random. The balls start 30 points apart in height, more than their diameter of
        // 26, so they never begin inside one another.
        balls.push_back(add(PhysicsBody::createCircle(kBallRadius, {6, 1.1f, 0.5f}),
                            {jitter(random), 320.0f + 30.0f * i}));
    }
    for (int i = 0; i < 600; ++i) {
        director.step(1.0f / 60.0f);
    }
    std::vector<Vec2> positions;
    for (const auto& b : balls) {
        positions.push_back(b->getPhysicsBody()->getPosition());
    }
    return positions;
}

TEST_F(PhysicsTest, TwoFreshWorldsWithTheSameSeedEndBitIdentical) {
    const auto first = runBoard(7);
    const auto second = runBoard(7);
    // A different seed guards against a hollow pass: were the seed ignored, all three runs would
    // be equal.
    const auto other = runBoard(8);
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes, so a difference in the last bit fails, which a comparison with tolerance
    // would hide.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec2)), 0);
    EXPECT_NE(std::memcmp(first.data(), other.data(), first.size() * sizeof(Vec2)), 0);
}

struct BadShape {
    const char* name;
    // Tries to add one bad shape to an existing body and passes on the result, which is false when
    // the shape is refused.
    std::function<bool(PhysicsBody&)> add;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const BadShape kBadShapes[] = {
    {"zero radius", [](PhysicsBody& b) { return b.addCircle(0.0f); }},
    {"NaN radius", [](PhysicsBody& b) { return b.addCircle(kNaN); }},
    {"negative box",
     [](PhysicsBody& b) {
         return b.addBox({-5, 10});
     }},
    {"infinite box",
     [](PhysicsBody& b) {
         return b.addBox({10, kInf});
     }},
    {"flat edge box",
     [](PhysicsBody& b) {
         return b.addEdgeBox({10, 0});
     }},
    {"one-point chain",
     [](PhysicsBody& b) {
         return b.addEdgeChain({{0, 0}});
     }},
    {"NaN chain point",
     [](PhysicsBody& b) {
         return b.addEdgeChain({{0, 0}, {kNaN, 1}});
     }},
    {"zero-length edge",
     [](PhysicsBody& b) {
         // Only the first edge has no length, yet the whole chain is refused rather than just that
         // edge.
         return b.addEdgeChain({{0, 0}, {0, 0}, {5, 0}});
     }},
    {"two-point polygon",
     [](PhysicsBody& b) {
         return b.addEdgePolygon({{0, 0}, {5, 0}});
     }},
    {"NaN border",
     [](PhysicsBody& b) {
         return b.addEdgeBox({10, 10}, {}, kNaN);
     }},
    {"negative border",
     [](PhysicsBody& b) {
         return b.addEdgeChain({{0, 0}, {5, 0}}, {}, -1);
     }},
    {"infinite offset",
     [](PhysicsBody& b) {
         return b.addCircle(5, {}, {kInf, 0});
     }},
    {"NaN restitution",
     [](PhysicsBody& b) {
         // The circle itself is fine here; a bad number in the material is enough to refuse it.
         return b.addCircle(5, {1, kNaN, 0.5f});
     }},
};

TEST_F(PhysicsTest, DegenerateOrNonFiniteShapesAreSkippedWithADiagnostic) {
    for (const BadShape& bad : kBadShapes) {
        // Cleared for every case, so a message from the previous shape cannot satisfy the check
        // below.
        Diagnostics::clear();
        auto body = PhysicsBody::create(PhysicsBodyType::Static);
        // One sound shape goes in first, to show that a refused one leaves the body and its
        // earlier shapes as they were.
        ASSERT_TRUE(body->addEdgeChain({{-100, 0}, {100, 0}}));
        place(body, {0, 0}, 100);
        // The body is already in the scene, so the refusal is checked on one that is in use.
        EXPECT_FALSE(bad.add(*body)) << bad.name;
        EXPECT_EQ(body->getShapeCount(), 1u) << bad.name;
        EXPECT_TRUE(Diagnostics::has("physics")) << bad.name;
    }
    // The sound shapes (border 1) still hold a ball.
    Node* node = ball({0, 60});
    steps(60);
    // Radius 13 plus border 1. The cases left their bodies lying on the same line, and together
    // they must still act as one plain floor.
    EXPECT_NEAR(node->getPositionY(), kBallRadius + 1.0f, 0.5f);
}

} // namespace
