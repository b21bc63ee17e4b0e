/*
 * Runs the board-wide boosters and pickup tiles and checks their effects at chosen moments of
 * simulated time. Boards are either dealt from a level or laid by startRow with known faces, so
 * that pairs can be counted. The rocket, the bucket and the lightning hold the board's touch guard
 * while they work, and the lightning's release of the board may end the level or shuffle it. Tests
 * copy the tile list beforehand, because the board's own list changes while the copied pointers
 * keep removed tiles alive for inspection.
 */
#include "BoardFixture.h"
#include "board/LayerBubbleAdd3Boosters.h"
#include "board/LayerLevelHud.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using TilePtr = LayerMahjongBoard::TilePtr;

class SpecialTilesTest : public BoardFixture {
protected:
    // A saved row of free tiles at level 7 with those faces; a face of -1 is a pickup of kind.
    LayerMahjongBoard* startRow(const std::vector<int>& faces, int pickupKind = kMahjongFace) {
        std::vector<MahjongData> places;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            // Tile i stands at x = 2i on one layer, so tile 3 is at x 6.
            places.push_back({2.0f * static_cast<float>(i), 0.0f, 0.0f});
        }
        LayerMahjongBoard* board = startSaved(7, places);
        for (std::size_t i = 0; i < faces.size(); ++i) {
            // Relies on the board keeping the tiles in the order of the places. The pointer is
            // copied because replaceTile puts another tile into this slot of the list.
            const TilePtr tile = board->getTiles()[i];
            if (faces[i] >= 0) {
                tile->setFace(faces[i]);
            } else {
                board->replaceTile(tile, NodeMahjongTile::create(tile->getData(), pickupKind, 0));
            }
        }
        return board;
    }
};

TEST_F(SpecialTilesTest, EachPickupBoosterTurnsTwoTilesOfOneFaceIntoPickups) {
    const struct {
        void (LayerMahjongBoard::*add)();
        int kind;
    } variants[] = {
        {&LayerMahjongBoard::addRocketTiles, kMahjongRocket},
        {&LayerMahjongBoard::addBucketTiles, kMahjongBucket},
        {&LayerMahjongBoard::addHintTiles, kMahjongHint},
    };
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.kind);
        LevelDataManager::setLevel(20);
        LayerMahjongBoard::loadSavedBoard();
        LayerMahjongBoard* board = start();
        // A copy of the shared pointers: the slots are compared with it later, and replaced tiles
        // must survive until then.
        const std::vector<TilePtr> dealt = board->getTiles();
        (board->*variant.add)();
        auto* overlay = board->getChildByName<LayerBubbleAdd3Boosters>("LayerBubbleAdd3Boosters");
        ASSERT_NE(overlay, nullptr);
        harness.stepSeconds(2.2); // both pieces have landed
        std::vector<std::size_t> replaced;
        std::map<int, int> faces;
        for (std::size_t i = 0; i < dealt.size(); ++i) {
            // A replacement takes over the index of the old tile, so a differing pointer in the
            // same slot marks a pickup. It must also take over place, position and z order, or the
            // layout would change.
            const TilePtr& now = board->getTiles()[i];
            if (now != dealt[i]) {
                EXPECT_EQ(now->getKind(), variant.kind);
                EXPECT_EQ(now->getData(), dealt[i]->getData());
                EXPECT_EQ(now->getPosition(), dealt[i]->getPosition());
                EXPECT_EQ(now->getLocalZOrder(), dealt[i]->getLocalZOrder());
                EXPECT_EQ(dealt[i]->getParent(), nullptr);
                replaced.push_back(i);
            } else {
                ++faces[now->getFace()];
            }
        }
        ASSERT_EQ(replaced.size(), 2u);
        EXPECT_EQ(dealt[replaced[0]]->getFace(), dealt[replaced[1]]->getFace());
        // The old tiles have left the board, so whether they were locked is judged against the
        // list as dealt. One of the two must have been free; the other may have been covered.
        const bool oneFree = !board->isTileLocked(dealt[replaced[0]].get(), dealt) ||
                             !board->isTileLocked(dealt[replaced[1]].get(), dealt);
        EXPECT_TRUE(oneFree);
        // The two tiles taken share a face, so the faces that remain must still occur in even
        // numbers.
        for (const auto& [face, n] : faces) {
            EXPECT_EQ(n % 2, 0) << "face " << face << " lost its partner";
        }
        // The overlay goes 2 s after its last piece started (65 frames in).
        harness.stepSeconds(0.8);
        EXPECT_EQ(board->getChildByName("LayerBubbleAdd3Boosters"), overlay);
        harness.stepSeconds(0.15);
        EXPECT_EQ(board->getChildByName("LayerBubbleAdd3Boosters"), nullptr);
        board->removeFromParent();
    }
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(SpecialTilesTest, APieceFliesAMirroredCurveLeftAndRightAndSlotTwoDoesNothing) {
    auto overlay = LayerBubbleAdd3Boosters::create();
    harness.runningScene()->addChild(overlay);
    ASSERT_NE(overlay->getSlot(0), nullptr);
    const engine::Vec2 start = overlay->getSlot(0)->convertToWorldSpace({0.0f, 0.0f});
    auto right = engine::Node::create();
    auto left = engine::Node::create();
    // The targets lie 300 to either side of the slot, so halfway through the flights the x offsets
    // must be opposite and the heights equal.
    overlay->flyToTile(0, start + engine::Vec2{300.0f, 0.0f}, right);
    overlay->flyToTile(0, start - engine::Vec2{300.0f, 0.0f}, left);
    harness.stepSeconds(0.5);
    const engine::Vec2 r = right->getPosition() - start;
    const engine::Vec2 l = left->getPosition() - start;
    EXPECT_GT(std::abs(r.y), 10.0f); // a curve, not a line
    EXPECT_NEAR(r.x, -l.x, 0.01f);
    EXPECT_NEAR(r.y, l.y, 0.01f);
    harness.stepSeconds(0.6);
    EXPECT_EQ(right->getParent(), nullptr);
    EXPECT_GE(soundCount("qx_pin_sure"), 2);

    // Slot 2 has no flight: the piece is not added anywhere, and the sound count stays at its
    // value from before the call.
    const int fetches = soundCount("qx_sid_fetch");
    auto piece = engine::Node::create();
    overlay->flyToTile(2, start, piece);
    EXPECT_EQ(piece->getParent(), nullptr);
    EXPECT_EQ(soundCount("qx_sid_fetch"), fetches);
}

TEST_F(SpecialTilesTest, ARocketTileRemovesTwoPairs) {
    LayerMahjongBoard* board = startRow({1, 1, 2, 2, 3, 3, -1}, kMahjongRocket);
    // The rocket leaves the list with the tap, 7 to 6. The pairs then go one after the other, 4
    // tiles left at 0.32 s and 2 at 0.82 s, and the guard is lifted by 1.27 s.
    harness.tap(board->getTiles()[6].get());
    EXPECT_EQ(board->getTiles().size(), 6u);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    harness.stepSeconds(0.32);
    EXPECT_EQ(board->getTiles().size(), 4u);
    harness.stepSeconds(0.5);
    EXPECT_EQ(board->getTiles().size(), 2u);
    harness.stepSeconds(0.45);
    EXPECT_FALSE(board->isTouchGuardEnabled());
}

TEST_F(SpecialTilesTest, TheBucketPaintsAPairInTheMostFrequentFreeFace) {
    // Face 7 is on four free tiles and face 12 on two, so the 12s are repainted. The change comes
    // with a delay: right after the tap tile 4 still has its old face, while the guard is already
    // on.
    LayerMahjongBoard* board = startRow({7, 7, 7, 7, 12, 12, -1}, kMahjongBucket);
    const std::vector<TilePtr> tiles = board->getTiles();
    harness.tap(tiles[6].get());
    EXPECT_TRUE(board->isTouchGuardEnabled());
    EXPECT_EQ(tiles[4]->getFace(), 12);
    harness.stepSeconds(0.55);
    EXPECT_EQ(tiles[4]->getFace(), 7);
    EXPECT_EQ(tiles[5]->getFace(), 7);
    EXPECT_EQ(soundCount("qx_rpc_son"), 1);
    EXPECT_FALSE(board->isTouchGuardEnabled());
    EXPECT_EQ(board->getTiles().size(), 6u);
    harness.stepSeconds(1.0);
    EXPECT_TRUE(harness.missingResources().empty());
    board->removeFromParent();

    // Nothing of another face: the board is released at once, unchanged.
    LayerMahjongBoard* same = startRow({9, 9, 9, 9, -1}, kMahjongBucket);
    harness.tap(same->getTiles()[4].get());
    EXPECT_FALSE(same->isTouchGuardEnabled());
    for (const TilePtr& tile : same->getTiles()) {
        EXPECT_EQ(tile->getFace(), 9);
    }
}

TEST_F(SpecialTilesTest, TheLightningStrikesTwoPairsAtTwentyFrameStepsAndShakesTheBoard) {
    LayerMahjongBoard* board = startRow({1, 1, 2, 2, 3, 3, 4, 4, 5, 5});
    const int coins = ItemCoins::getCoins();
    const std::vector<TilePtr> dealt = board->getTiles();
    board->useLightning();
    EXPECT_EQ(board->getTiles().size(), 6u); // taken out at once
    EXPECT_TRUE(board->isTouchGuardEnabled());
    ASSERT_NE(board->getChildByName("LayerBubbleLightning"), nullptr);
    // Times since the start, not intervals, so the loop steps by the difference. Strikes fall
    // every 20 frames, at 0.33, 0.67, 1.0 and 1.33 s, and each check but the first sits just after
    // one.
    const double checks[] = {0.3, 0.35, 0.69, 1.02, 1.35};
    const int strikes[] = {0, 1, 2, 3, 4};
    double now = 0.0;
    for (std::size_t i = 0; i < std::size(checks); ++i) {
        harness.stepSeconds(checks[i] - now);
        now = checks[i];
        EXPECT_EQ(soundCount("qx_gra_setter"), strikes[i]) << now;
    }
    EXPECT_NE(board->getTileContainer()->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    // The release comes 33 frames after the last strike, at 113 frames or 1.88 s, so the guard is
    // still on at 1.87 s and off at 1.92 s.
    harness.stepSeconds(1.87 - now);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    harness.stepSeconds(0.05);
    EXPECT_FALSE(board->isTouchGuardEnabled());
    EXPECT_EQ(board->getChildByName("LayerBubbleLightning"), nullptr);
    EXPECT_EQ(board->getTileContainer()->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    // Waits well past the release, so that a shake still running would show as a moved container.
    harness.stepSeconds(2.5);
    EXPECT_EQ(board->getTileContainer()->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    // The list shrank at once, but the struck tiles stay in the scene for their strike; by now
    // exactly four must have left it.
    int gone = 0;
    for (const TilePtr& tile : dealt) {
        gone += tile->getParent() == nullptr ? 1 : 0;
    }
    EXPECT_EQ(gone, 4);
    // Struck tiles pay nothing and leave the combo alone.
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    EXPECT_EQ(board->getHud()->getComboMeter()->getLevel(), 1);
    EXPECT_EQ(LayerLevelHud::coinsCount, 0);
}

TEST_F(SpecialTilesTest, ALightningShortOfPairsEndsAfterTheStrikesThatHappened) {
    // One pair: two strikes, then the board is released and, now empty, ends the level.
    LayerMahjongBoard* board = startRow({1, 1});
    board->useLightning();
    // The second and last strike is at frame 40, and the release follows 23 + 10 frames later, at
    // 73 frames or 1.22 s. The extra 0.05 s steps past it.
    harness.stepSeconds(40.0 / 60 + 23.0 / 60 + 10.0 / 60 + 0.05);
    EXPECT_EQ(soundCount("qx_gra_setter"), 2);
    EXPECT_FALSE(board->isTouchGuardEnabled());
    EXPECT_EQ(board->getChildByName("LayerBubbleLightning"), nullptr);
    EXPECT_TRUE(board->isFinished());
    board->removeFromParent();

    // No pair: nothing strikes and the release checks the stuck board at once (a shuffle).
    LayerMahjongBoard* stuck = startRow({1, 2});
    stuck->useLightning();
    EXPECT_EQ(stuck->getChildByName("LayerBubbleLightning"), nullptr);
    EXPECT_EQ(soundCount("qx_pla_profile"), 1);
    harness.stepSeconds(2.0);
    // The harness counts sounds over the whole test, so 2 is the total of the first board and
    // shows that no strike was added here.
    EXPECT_EQ(soundCount("qx_gra_setter"), 2);
    EXPECT_FALSE(stuck->isTouchGuardEnabled());
}

} // namespace
