// One 1/60-s frame of a ball-drop board (four physics sub-steps, node sync and contact delivery
// included): 42 pegs, two turning blades, a turning box, a bar, a block, two zig-zag walls, nine
// pockets and a cup sliding back and forth, with 1, 10 or 50 balls bouncing through it.
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsMaterial;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr PhysicsMaterial kMaterial{0.1f, 0.5f, 0.5f};
// At 60 frames a second, 300 frames are 5 s of simulated time.
constexpr long kDropFrames = 300;

// Hangs a new node with the given body under the parent and returns a borrowed pointer, good only
// while the parent keeps that child. The restitution of 0.8 set here replaces the material's 0.5,
// so a caller that wants another bounce must set it after this call, as the cup (0) and the balls
// (1.1) do.
Node* addBody(Node& parent, Vec2 position, std::shared_ptr<PhysicsBody> body, int tag) {
    auto node = Node::create();
    node->setPosition(position);
    node->setTag(tag);
    body->setRestitution(0.8f);
    body->setContactTestBitmask(1);
    node->setPhysicsBody(body);
    parent.addChild(node);
    return node.get();
}

void buildObstacles(Node& board) {
    // Six rows of seven pegs, 50 apart and 60 between rows, with odd rows shifted by half a gap.
    // Peg 8, for example, is in row 1, column 1: x = -150 + 50 + 25 = -75, y = 100 - 60 = 40. The
    // tags run from 1 to 42.
    for (int i = 0; i < 42; ++i) {
        const int row = i / 7;
        const float x = -150.0f + 50.0f * static_cast<float>(i % 7) + 25.0f * (row % 2);
        auto peg = PhysicsBody::createCircle(9.0f, kMaterial);
        peg->setDynamic(false);
        addBody(board, {x, 100.0f - 60.0f * static_cast<float>(row)}, peg, i + 1);
    }
    const std::vector<Vec2> blade = {{-16.26f, 32.14f},  {-10.85f, 31.14f},  {18.99f, 0.7f},
                                     {19.99f, -2.3f},    {19.59f, -5.1f},    {-11.26f, -34.74f},
                                     {-16.27f, -34.94f}, {-19.07f, -31.73f}, {-19.07f, 27.96f}};
    // The spinner has no body of its own: the blades are its children at 40 to either side, so
    // turning it swings both around its centre.
    auto spinner = Node::create();
    spinner->setPosition(0, 180);
    board.addChild(spinner);
    addBody(*spinner, {40, 0}, PhysicsBody::createEdgePolygon(blade, kMaterial, 2.0f), 43);
    addBody(*spinner, {-40, 0}, PhysicsBody::createEdgePolygon(blade, kMaterial, 2.0f), 44);
    // Half a turn one way and back takes 7 s and sums to zero, so the angle does not build up
    // however long the run lasts.
    spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(3.5f, 180.0f), engine::RotateBy::create(3.5f, -180.0f))));
    Node* box =
        addBody(board, {130, 200}, PhysicsBody::createEdgeBox({36, 36}, kMaterial, 2.0f), 45);
    box->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(4.0f, 720.0f), engine::RotateBy::create(4.0f, -720.0f))));
    // The first point is repeated at the end to close the chain into a 60 by 16 bar.
    addBody(board, {-130, 200},
            PhysicsBody::createEdgeChain({{-30, 8}, {-30, -8}, {30, -8}, {30, 8}, {-30, 8}},
                                         kMaterial, 1.0f),
            46);
    auto block = PhysicsBody::createBox({20, 20}, kMaterial);
    block->setDynamic(false);
    addBody(board, {-60, 240}, block, 47);
    const std::vector<Vec2> wall = {{212.58f, 190.65f}, {212.58f, 160.65f}, {188.4f, 120.12f},
                                    {205.47f, 83.5f},   {188.4f, 49.02f},   {205.47f, 12.4f},
                                    {188.4f, -27.06f},  {205.47f, -60.83f}, {188.4f, -97.45f},
                                    {207.0f, -133.71f}};
    std::vector<Vec2> mirrored;
    // The left wall is the right one with x negated. The offset passed with the chain has to
    // change sign too, from 150 to -150, to keep the pair symmetric.
    for (Vec2 p : wall) {
        mirrored.push_back({-p.x, p.y});
    }
    addBody(board, {0, 0}, PhysicsBody::createEdgeChain(wall, kMaterial, 2.0f, {150, 72}), 48);
    addBody(board, {0, 0}, PhysicsBody::createEdgeChain(mirrored, kMaterial, 2.0f, {-150, 72}), 49);
}

void buildPockets(Node& board) {
    const std::vector<Vec2> pocket = {{2.8f, 191.82f},  {2.8f, 66.82f},   {44.5f, 1.82f},
                                      {44.5f, 118.82f}, {47.5f, 123.82f}, {50.5f, 118.82f}};
    // Nine pockets side by side, 50 apart, from x = -225 to 175, tagged 60 to 68.
    for (int i = 0; i < 9; ++i) {
        addBody(board, {-225.0f + 50.0f * static_cast<float>(i), -560.0f},
                PhysicsBody::createEdgeChain(pocket, kMaterial, 2.0f, {-15.65f, -55.21f}), 60 + i);
    }
    Node* cup =
        addBody(board, {-111.0f, -574.41f},
                PhysicsBody::createEdgeChain(
                    {{-23.97f, 27}, {-21, 15}, {-14, 7}, {0, 2}, {13, 7}, {20, 15}, {22.5f, 27}},
                    kMaterial, 2.0f),
                50);
    cup->getPhysicsBody()->setRestitution(0.0f);
    // The cup slides from x = -111 to 237 and back every 3 s, ending each cycle where it began.
    cup->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(1.5f, Vec2{348, 0}), engine::MoveBy::create(1.5f, Vec2{-348, 0}))));
}

// Start points lie 7 apart on one line above the obstacles, from x = -170 to 173. They repeat
// after 50 balls, so a larger count would put two balls on the same spot.
Vec2 ballStart(int i) {
    return {-170.0f + 7.0f * static_cast<float>(i % 50), 320.0f};
}

std::vector<Node*> dropBalls(Node& board, int count) {
    std::vector<Node*> balls;
    for (int i = 0; i < count; ++i) {
        auto body = PhysicsBody::createCircle(13.0f, {6.0f, 0.5f, 0.5f});
        // Every ball gets the same explicit mass, whatever the density in its material.
        body->setMass(250.0f);
        Node* ball = addBody(board, ballStart(i), body, 0);
        ball->getPhysicsBody()->setRestitution(1.1f);
        balls.push_back(ball);
    }
    return balls;
}

void physicsBoardFrame(benchmark::State& state) {
    auto& director = engine::Director::getInstance();
    director.reset();
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    auto world = engine::PhysicsWorld::create({0.0f, -500.0f});
    // The world is set and the board attached to the running scene before any body is built, so
    // each body is added to a node already in that scene.
    scene->setPhysicsWorld(world);
    auto board = Node::create();
    board->setPosition(360, 720);
    scene->addChild(board);
    buildObstacles(*board);
    buildPockets(*board);
    const auto balls = dropBalls(*board, static_cast<int>(state.range(0)));
    long contacts = 0;
    // The listener keeps a reference to this function's local counter, so the world must not
    // deliver contacts after the function returns.
    world->addContactListener([&contacts](const engine::PhysicsContact&) { ++contacts; });
    long frames = 0;
    for (auto _ : state) {
        director.step(kFrame);
        // Every five seconds (about one drop) the balls start over at the top, so the average
        // covers falls, bounces and rests alike.
        if (++frames % kDropFrames == 0) {
            for (std::size_t i = 0; i < balls.size(); ++i) {
                balls[i]->setPosition(ballStart(static_cast<int>(i)));
                // Moving a ball does not stop it: without this it would begin the next drop with
                // the speed it had at the end of the last.
                balls[i]->getPhysicsBody()->setVelocity({0, 0});
            }
        }
    }
    // One iteration is one frame, so dividing by the iterations gives the mean per frame,
    // comparable between runs of different length.
    state.counters["contacts/frame"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
    // The local references go first, then the director is reset, so the next run starts without
    // this scene.
    board.reset();
    world.reset();
    scene.reset();
    director.reset();
}
BENCHMARK(physicsBoardFrame)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
