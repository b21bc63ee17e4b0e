/*
 * Checks a single mahjong tile without a board: which class and picture the factory gives, which
 * faces match, and how tint, bounce, badges and hint develop. Tiles that animate are put into the
 * harness's running scene, so that stepping the clock moves their actions; creation and matching
 * work on tiles outside a scene. A check straight after a call covers its immediate effect, one
 * after a step the state the animation leaves.
 */
#include "board/NodeMahjongTile.h"

#include "engine/Actions.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

class NodeMahjongTileTest : public ::testing::Test {
protected:
    // Passes on a null from the factory without adding it. The returned pointer shares ownership
    // with the scene, so a test can still question a tile that has removed itself.
    std::shared_ptr<NodeMahjongTile> addTile(int kind, int face, MahjongData data = {}) {
        auto tile = NodeMahjongTile::create(data, kind, face);
        if (tile) {
            harness.runningScene()->addChild(tile);
        }
        return tile;
    }
    // Drops the shared pointer, so the scene alone keeps the tile alive and the result is good
    // only while the tile stays there.
    NodeFaceTile* faceTile(int face) {
        return dynamic_cast<NodeFaceTile*>(addTile(kMahjongFace, face).get());
    }

    GameHarness harness;
};

TEST_F(NodeMahjongTileTest, CreateGivesTheKindsClassOrNone) {
    struct Case {
        int kind;
        bool made;
        const char* frame;
    };
    // Only kinds 0, 2, 3 and 4 have a class; the gap at 1 and values outside the range must give
    // null rather than some default tile.
    const Case cases[] = {
        {0, true, "smtp/allocator/sealed/twen_pepper.png"},
        {1, false, ""},
        {2, true, "smtp/allocator/sealed/drop_firewall.png"},
        {3, true, "smtp/allocator/sealed/drop_rim.png"},
        {4, true, "smtp/allocator/sealed/drop_liverpool.png"},
        {5, false, ""},
        {-1, false, ""},
    };
    for (const Case& c : cases) {
        auto tile = NodeMahjongTile::create({1.5f, 2.0f, 1.0f}, c.kind, 34);
        ASSERT_EQ(tile != nullptr, c.made) << c.kind;
        if (!tile) {
            continue;
        }
        EXPECT_EQ(tile->getKind(), c.kind);
        EXPECT_EQ(tile->isFaceTile(), c.kind == 0);
        // Face 34 is passed for each kind, but only a face tile keeps it; pickups report face 0.
        EXPECT_EQ(tile->getFace(), c.kind == 0 ? 34 : 0);
        EXPECT_EQ(tile->getData(), (MahjongData{1.5f, 2.0f, 1.0f}));
        EXPECT_FALSE(tile->isDimmed());
        EXPECT_EQ(tile->getPicture()->getSpriteFrameName(), c.frame);
        EXPECT_EQ(tile->getPicture()->getAnchorPoint(), (engine::Vec2{0.45833334f, 0.56640625f}));
    }
    EXPECT_EQ(NodeMahjongTile::faceFrameName(0), "smtp/allocator/sealed/twen_hey.png");
    // 41 is the last face with a picture. From 42 on the name is empty, not that of a neighbouring
    // face.
    EXPECT_EQ(NodeMahjongTile::faceFrameName(41), "smtp/allocator/sealed/drop_syntax.png");
    EXPECT_EQ(NodeMahjongTile::faceFrameName(42), "");
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(NodeMahjongTileTest, MatchingFollowsFacesAndTheirTwoGroups) {
    struct Case {
        int kindA, faceA, kindB, faceB;
        bool match;
    };
    // Faces 34 to 37 match one another, and so do 38 to 41; elsewhere the faces must be equal.
    // That is why 34 goes with 37, but 37 not with 38 and 33 not with 34. Pickups match nothing,
    // not even their own kind.
    const Case cases[] = {
        {0, 5, 0, 5, true},   {0, 5, 0, 6, false},  {0, 34, 0, 37, true},  {0, 34, 0, 35, true},
        {0, 38, 0, 41, true}, {0, 33, 0, 33, true}, {0, 33, 0, 34, false}, {0, 37, 0, 38, false},
        {0, 41, 0, 40, true}, {2, 0, 0, 0, false},  {3, 0, 4, 0, false},   {2, 0, 2, 0, false},
    };
    for (const Case& c : cases) {
        auto a = NodeMahjongTile::create({}, c.kindA, c.faceA);
        auto b = NodeMahjongTile::create({}, c.kindB, c.faceB);
        EXPECT_EQ(a->matches(*b), c.match) << c.faceA << " " << c.faceB;
        // Asked in both directions, since the answer must not depend on which tile was tapped
        // first.
        EXPECT_EQ(b->matches(*a), c.match) << c.faceA << " " << c.faceB;
    }
}

TEST_F(NodeMahjongTileTest, TouchRectScalesWithTheTile) {
    auto tile = addTile(kMahjongFace, 3);
    tile->setPosition(300, 400);
    tile->setScale(0.5f);
    // At scale 0.5 the rect is 88 wide and 114 high, which is 176 by 228 at full size. It is
    // centred on x 300 but 1.5 above y 400, so the offset from the position shrinks with the tile
    // too.
    const engine::Rect r = tile->getTouchRect();
    EXPECT_FLOAT_EQ(r.minX(), 256.0f);
    EXPECT_FLOAT_EQ(r.maxX(), 344.0f);
    EXPECT_FLOAT_EQ(r.minY(), 344.5f);
    EXPECT_FLOAT_EQ(r.maxY(), 458.5f);
}

TEST_F(NodeMahjongTileTest, DimmingTintsOnceAndUndimsToWhite) {
    auto tile = addTile(kMahjongFace, 3);
    engine::Sprite* picture = tile->getPicture();
    tile->setDimmed(true);
    tile->refreshView();
    // Two calls have asked for the dimmed view, yet one tint runs: a refresh must not stack a
    // second action on the first.
    EXPECT_EQ(picture->getNumberOfRunningActions(), 1u);
    harness.stepSeconds(0.25);
    EXPECT_EQ(picture->getColor(), (engine::Color3B{150, 150, 150}));
    // Once the tint is reached, refreshing an unchanged state starts nothing.
    tile->refreshView();
    EXPECT_EQ(picture->getNumberOfRunningActions(), 0u);
    tile->setDimmed(false);
    harness.stepSeconds(0.25);
    EXPECT_EQ(picture->getColor(), engine::Color3B::white());
}

TEST_F(NodeMahjongTileTest, SelectionTintsAndBouncesBackToTheBaseScale) {
    auto tile = addTile(kMahjongFace, 3);
    tile->setScale(0.5f);
    tile->setSelected(true, true, 0.5f);
    // Three frames in, the bounce is under way and the scale is off its base. It has to end on
    // exactly 0.5, or repeated taps would let the size drift.
    harness.stepFrames(3);
    EXPECT_NE(tile->getScale(), 0.5f);
    harness.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(tile->getScale(), 0.5f);
    EXPECT_EQ(tile->getPicture()->getColor(), (engine::Color3B{130, 255, 255}));
    tile->setSelected(false, false, 0.5f);
    harness.stepSeconds(0.4);
    EXPECT_EQ(tile->getPicture()->getColor(), engine::Color3B::white());
}

TEST_F(NodeMahjongTileTest, APickupTileVanishesAfterItsTap) {
    auto tile = addTile(kMahjongRocket, 0);
    tile->setScale(0.5f);
    tile->setSelected(true, true, 0.5f);
    // The tile stays for the whole 0.5 s and is gone by 0.6 s, which leaves time for the tap to be
    // seen.
    harness.stepSeconds(0.5);
    EXPECT_NE(tile->getParent(), nullptr);
    harness.stepSeconds(0.1);
    EXPECT_EQ(tile->getParent(), nullptr);
}

TEST_F(NodeMahjongTileTest, TicketBadgesFollowTheCounts) {
    NodeFaceTile* tile = faceTile(7);
    EXPECT_TRUE(tile->canTakeTicket());
    tile->setTickets(kTicketWishWheel, 3);
    tile->refreshView();
    EXPECT_FALSE(tile->canTakeTicket());
    engine::Node* badge = tile->getContentNode()->getChildByName("NodeWishWheelCardTicket");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), (engine::Vec2{39, -70}));
    EXPECT_FLOAT_EQ(badge->getScale(), 1.7f);
    // A new count updates the existing badge node; a second badge would raise the child count to
    // 3. Setting the count to 0 removes the badge and leaves one child.
    tile->setTickets(kTicketWishWheel, 5);
    tile->refreshView();
    EXPECT_EQ(tile->getContentNode()->getChildByName("NodeWishWheelCardTicket"), badge);
    EXPECT_EQ(tile->getContentNode()->getChildrenCount(), 2u);
    tile->setTickets(kTicketWishWheel, 0);
    tile->refreshView();
    EXPECT_EQ(tile->getContentNode()->getChildByName("NodeWishWheelCardTicket"), nullptr);
    // A negative count neither adds nor removes a badge.
    tile->setTickets(kTicketMerge, -2);
    tile->refreshView();
    EXPECT_EQ(tile->getContentNode()->getChildrenCount(), 1u);
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(NodeMahjongTileTest, HintOnWobblesAndOffLeavesNothingBehind) {
    auto tile = addTile(kMahjongFace, 9);
    const std::string hintName = getEncString(2467);
    ASSERT_FALSE(hintName.empty());

    // Turning off a hint that was never on still applies the given z order.
    tile->showHint(false, 17);
    EXPECT_EQ(tile->getLocalZOrder(), 17);
    EXPECT_FALSE(tile->hasHintOverlay());
    EXPECT_EQ(tile->getChildByName(hintName), nullptr);

    tile->showHint(true, 40);
    EXPECT_EQ(tile->getLocalZOrder(), 40);
    EXPECT_TRUE(tile->hasHintOverlay());
    EXPECT_NE(tile->getChildByName(hintName), nullptr);
    // The wobble starts from 5 degrees at once and reaches 20 after 0.2 s.
    EXPECT_FLOAT_EQ(tile->getContentNode()->getRotation(), 5.0f);
    harness.stepSeconds(0.2);
    EXPECT_NEAR(tile->getContentNode()->getRotation(), 20.0f, 0.01f);

    tile->showHint(false, 41);
    EXPECT_FALSE(tile->hasHintOverlay());
    EXPECT_EQ(tile->getChildByName(hintName), nullptr);
    // Switching off in mid-swing has to stop the action and also reset the angle, as stopping
    // alone would leave the tile tilted.
    EXPECT_FLOAT_EQ(tile->getContentNode()->getRotation(), 0.0f);
    EXPECT_EQ(tile->getContentNode()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(tile->getContentNode()->getChildrenCount(), 1u);
    EXPECT_TRUE(harness.missingResources().empty());
}

} // namespace
