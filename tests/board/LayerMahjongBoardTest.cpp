/*
 * Plays mahjong boards through simulated taps and checks matching, coins, shuffles, pickups,
 * saving, the intro and the single end of a level. Most tests start from a saved board with chosen
 * places, give the tiles known faces, then alternate taps with simulated time. A matched tile
 * leaves the board's list within the tap, while its flight, the after-match step and the win popup
 * follow later, so an empty list and a finished board are separate checks. Taps select nothing
 * while the touch guard is held, so a test waits for its release before it plays on.
 */
#include "board/LayerMahjongBoard.h"

#include "BoardFixture.h"
#include "board/LayerLevelHud.h"
#include "board/LayerLevelWin.h"
#include "board/LayerLose.h"
#include "board/LayerPlayLevel.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TilePtr = LayerMahjongBoard::TilePtr;

class LayerMahjongBoardTest : public BoardFixture {
protected:
    // Counts the children by the win popup's name instead of looking one up, since a lookup by
    // name could not tell one popup from two.
    int winCount(LayerMahjongBoard* board) const {
        int count = 0;
        for (const auto& child : board->getChildren()) {
            count += child->getName() == getEncString(2998) ? 1 : 0;
        }
        return count;
    }
};

// Free tiles apart from each other on one layer.
std::vector<MahjongData> freeRow(int count) {
    std::vector<MahjongData> places;
    for (int i = 0; i < count; ++i) {
        // A step of 2 leaves a gap between neighbours. With a step of 1 the tiles would touch and
        // the inner ones would be locked. freeRow(4) gives x = 0, 2, 4 and 6.
        places.push_back({2.0f * static_cast<float>(i), 0.0f, 0.0f});
    }
    return places;
}

TEST_F(LayerMahjongBoardTest, ALevelPlayedByTapsEndsOnceWithItsCoinsPaid) {
    LevelDataManager::setLevel(1);
    // Nothing is saved yet, so the start below deals the level's own layout.
    EXPECT_FALSE(LayerMahjongBoard::loadSavedBoard());
    const int coinsBefore = ItemCoins::getCoins();
    LayerMahjongBoard* board = start();
    const std::size_t dealt = board->getTiles().size();
    ASSERT_GE(dealt, 2u);
    EXPECT_EQ(LayerLose::totalBubbleCount, static_cast<int>(dealt));
    EXPECT_EQ(board->getHud()->getTileCount(), static_cast<int>(dealt));

    int matches = 0;
    // The limit of 500 turns makes a board that stops progressing fail the checks below instead of
    // hanging the test.
    for (int guard = 0; guard < 500 && !board->getTiles().empty(); ++guard) {
        // The first two entries form a matching free pair. The list is fetched anew on each turn,
        // since a shuffle or an automatic removal may have changed the faces or the tiles.
        const std::vector<TilePtr> pairs = board->getFreePairs();
        if (pairs.empty() || board->isTouchGuardEnabled()) {
            harness.stepSeconds(0.5); // a shuffle or an automatic removal is under way
            continue;
        }
        harness.tap(pairs[0].get());
        harness.tap(pairs[1].get());
        ++matches;
        harness.stepSeconds(0.5);
    }
    harness.stepSeconds(2.0);
    EXPECT_TRUE(board->getTiles().empty());
    EXPECT_GE(matches, 1);
    EXPECT_TRUE(board->isFinished());
    EXPECT_EQ(winCount(board), 1);
    auto* win = board->getChildByName<LayerLevelWin>(getEncString(2998));
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isRewardPaid());
    EXPECT_EQ(board->getHud()->getTileCount(), 0);
    // Every match paid its combo level to the level's counter and to the balance; the win
    // popup added the level's coins.
    EXPECT_GE(LayerLevelHud::coinsCount, static_cast<int>(dealt / 2));
    EXPECT_EQ(ItemCoins::getCoins() - coinsBefore,
              LayerLevelHud::coinsCount + win->getLevelCoins());
    // The cleared board is stored with no tiles and never resumed.
    EXPECT_EQ(harness.storedString("mahjong_level_data"),
              "1*0*" + std::to_string(LayerLevelHud::coinsCount) + "*0*");
    EXPECT_FALSE(LayerMahjongBoard::loadSavedBoard());
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(LayerMahjongBoardTest, TapsSelectDeselectSwitchAndShakeLockedTiles) {
    // A row of three: the middle tile is locked by both neighbours.
    LayerMahjongBoard* board = startSaved(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {6, 0, 0}});
    // Tile 1 has the same face as tile 0 but is locked, so the tap on it proves that the lock
    // counts before the face. Tiles 0 and 2 are free with different faces.
    setFaces(board, {3, 3, 5, 5});
    const std::vector<TilePtr> tiles = board->getTiles();

    harness.tap(tiles[1].get());
    EXPECT_EQ(soundCount("qx_bro_slow"), 1);
    EXPECT_TRUE(board->getSelection().empty());
    harness.stepSeconds(0.5);
    // The shake moves the tile, and an exact comparison shows that it ends on its place with no
    // offset left over.
    EXPECT_EQ(tiles[1]->getPosition(), board->boardPosition(*tiles[1]));

    harness.tap(tiles[0].get());
    ASSERT_EQ(board->getSelection().size(), 1u);
    EXPECT_EQ(board->getSelection()[0], tiles[0]);
    // A second tap on the selected tile drops the selection instead of matching the tile with
    // itself.
    harness.tap(tiles[0].get());
    EXPECT_TRUE(board->getSelection().empty());

    harness.tap(tiles[0].get());
    harness.tap(tiles[2].get()); // face 5 does not match 3: the selection moves
    ASSERT_EQ(board->getSelection().size(), 1u);
    EXPECT_EQ(board->getSelection()[0], tiles[2]);
    EXPECT_EQ(board->getTiles().size(), 4u);

    // A tap beside every tile is not claimed and changes nothing.
    harness.tapAt({5.0f, 5.0f});
    EXPECT_EQ(board->getSelection().size(), 1u);
}

TEST_F(LayerMahjongBoardTest, MatchesPayTheRisingComboAtOnce) {
    LayerMahjongBoard* board = startSaved(1, freeRow(8));
    setFaces(board, {7, 7, 8, 8, 9, 9, 10, 10});
    const std::vector<TilePtr> tiles = board->getTiles();
    const int before = ItemCoins::getCoins();
    // The pairs follow one second apart, which keeps the combo alive: they pay 1, 2, 3 and 4
    // coins, 10 in all.
    const int expected[] = {1, 2, 3, 4};
    int paid = 0;
    for (int pair = 0; pair < 4; ++pair) {
        harness.tap(tiles[2 * pair].get());
        harness.tap(tiles[2 * pair + 1].get());
        EXPECT_TRUE(board->getSelection().empty());
        harness.stepSeconds(1.0);
        paid += expected[pair];
        // The last match clears the board and the win popup adds the level's coins.
        const auto* win = board->getChildByName<LayerLevelWin>(getEncString(2998));
        const int levelCoins = win ? win->getLevelCoins() : 0;
        EXPECT_EQ(ItemCoins::getCoins() - before, paid + levelCoins) << pair;
        // The level's counter holds the match coins alone. The win popup's coins go to the balance
        // but not here, so the two checks differ after the last pair.
        EXPECT_EQ(LayerLevelHud::coinsCount, paid) << pair;
    }
    EXPECT_EQ(winCount(board), 1);
}

TEST_F(LayerMahjongBoardTest, OverlappingMatchesEndTheLevelOnce) {
    LayerMahjongBoard* board = startSaved(1, freeRow(4));
    setFaces(board, {11, 11, 12, 12});
    const std::vector<TilePtr> tiles = board->getTiles();
    harness.tap(tiles[0].get());
    harness.tap(tiles[1].get());
    // Six frames are far less than a flight takes, so the second pair leaves while the first is
    // still in the air.
    harness.stepFrames(6);
    harness.tap(tiles[2].get());
    harness.tap(tiles[3].get());
    // Both pairs have left the list, yet the level is not over: the end waits for the after-match
    // step of the pair that is last in the air.
    EXPECT_TRUE(board->getTiles().empty());
    EXPECT_FALSE(board->isFinished());
    harness.stepSeconds(0.75); // the first pair's step: another pair is still in the air
    EXPECT_FALSE(board->isFinished());
    harness.stepSeconds(1.0);
    EXPECT_TRUE(board->isFinished());
    // The extra time gives a second win popup the chance to appear, so the count of 1 below means
    // something.
    harness.stepSeconds(3.0);
    EXPECT_EQ(winCount(board), 1);
}

TEST_F(LayerMahjongBoardTest, AStuckBoardShufflesAndALoneFreeTileIsRemovedWithItsMatch) {
    // A row of four (ends free) and two free tiles apart.
    LayerMahjongBoard* board =
        startSaved(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {10, 0, 0}, {12, 0, 0}});
    // The free ends carry 1 and 2, and their partners are locked at places 2 and 1. As soon as the
    // two 6 tiles are gone, no free pair is left.
    setFaces(board, {1, 2, 1, 2, 6, 6});
    const std::vector<TilePtr> tiles = board->getTiles();
    harness.tap(tiles[4].get());
    harness.tap(tiles[5].get());
    harness.stepSeconds(0.9); // the after-match step finds the ends 1 and 2: no free pair
    EXPECT_TRUE(board->isTouchGuardEnabled());
    EXPECT_EQ(soundCount("qx_pla_profile"), 1);
    harness.stepSeconds(1.5); // the tiles lift, get their new faces and fall back
    EXPECT_FALSE(board->isTouchGuardEnabled());
    EXPECT_TRUE(board->hasFreePair());
    // The shuffle stored its faces.
    EXPECT_TRUE(LayerMahjongBoard::loadSavedBoard());
    board->removeFromParent();

    // A stack and a free pair: after the pair only the top of the stack is free.
    LayerMahjongBoard* stacked = startSaved(1, {{0, 0, 0}, {0, 0, 1}, {4, 0, 0}, {6, 0, 0}});
    // The two 20 tiles lie on top of each other, so they can never be free together, and swapping
    // their equal faces would change nothing. The board therefore has to take them off by itself.
    setFaces(stacked, {20, 20, 21, 21});
    const std::vector<TilePtr> rest = stacked->getTiles();
    harness.tap(rest[2].get());
    harness.tap(rest[3].get());
    harness.stepSeconds(0.9);
    EXPECT_TRUE(stacked->getTiles().empty()); // removed by itself
    EXPECT_FALSE(stacked->isFinished());
    harness.stepSeconds(1.0);
    EXPECT_TRUE(stacked->isFinished());
    EXPECT_EQ(winCount(stacked), 1);
}

TEST_F(LayerMahjongBoardTest, AResumedBoardKeepsPlacesCoinsAndQuestButDealsNewFaces) {
    const std::vector<MahjongData> places{{0, 0, 0}, {0.5f, 0.5f, 1}, {3, 1, 0}, {4, 1, 0}};
    // The last two arguments are the saved coins and quest count, checked below as 37 and 5.
    LayerMahjongBoard* board = startSaved(7, places, 37, 5);
    ASSERT_EQ(board->getTiles().size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Tiles come back in the order of the saved places, and the half steps of the second place
        // survive the saving.
        EXPECT_EQ(board->getTiles()[i]->getData(), places[i]);
        EXPECT_TRUE(board->getTiles()[i]->isFaceTile());
        // A face is checked by range alone, because a resumed board is dealt new faces.
        EXPECT_GE(board->getTiles()[i]->getFace(), 0);
        EXPECT_LT(board->getTiles()[i]->getFace(), kFaceCount);
    }
    EXPECT_EQ(LayerLevelHud::coinsCount, 37);
    EXPECT_EQ(ItemQuest::tempCount, 5);

    // A saved board of another level is ignored: the level's own layout is dealt anew.
    board->removeFromParent();
    // The store still holds the board of level 7 when level 8 becomes current, which is the
    // mismatch to be refused.
    LevelDataManager::setLevel(8);
    EXPECT_FALSE(LayerMahjongBoard::loadSavedBoard());
    LayerMahjongBoard* fresh = start();
    std::size_t layoutTiles = 0;
    for (const auto& layer : LevelDataManager::getLayout()) {
        layoutTiles += layer.size();
    }
    EXPECT_EQ(fresh->getTiles().size(), layoutTiles);
    // The 37 coins of the ignored board must not leak into the new level.
    EXPECT_EQ(LayerLevelHud::coinsCount, 0);
}

TEST_F(LayerMahjongBoardTest, TheBoardIsStoredAfterEveryMatch) {
    // Level 5: level 4 opens with the hint booster's guide over the board.
    LayerMahjongBoard* board = startSaved(5, freeRow(4), 0, 0);
    setFaces(board, {13, 13, 14, 14});
    harness.tap(board->getTiles()[0].get());
    harness.tap(board->getTiles()[1].get());
    harness.stepSeconds(1.0);
    // Loading reads the stored text back into the static saveData, so the next checks see what was
    // written after the match.
    ASSERT_TRUE(LayerMahjongBoard::loadSavedBoard());
    ASSERT_EQ(LayerMahjongBoard::saveData.size(), 2u);
    // The row had x = 0, 2, 4 and 6. The pair at 0 and 2 is gone, so the first saved tile is the
    // one at 4.
    EXPECT_EQ(LayerMahjongBoard::saveData[0].data, (MahjongData{4, 0, 0}));
    EXPECT_EQ(LayerLevelHud::coinsCount, 1);
}

// After a hint tile has acted the board checks itself: here it is stuck and shuffles.
TEST_F(LayerMahjongBoardTest, AHintTileThatLeavesTheBoardStuckStartsTheShuffle) {
    LayerMahjongBoard* board = startSaved(1, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {6, 0, 1}});
    const std::vector<TilePtr> tiles = board->getTiles();
    auto hint = NodeMahjongTile::create({}, kMahjongHint, 0);
    board->replaceTile(tiles[0], hint);
    // Without the hint tile, the free tiles carry 30 at x = 3 and 31 on top at x = 6. The other 30
    // lies under the 31, so no free pair exists.
    setFaces(board, {0, 30, 30, 31}); // the first entry is the hint tile's place
    ASSERT_EQ(board->getTiles()[0], hint);
    EXPECT_FALSE(board->isTouchGuardEnabled());

    harness.tap(hint.get());
    // The hint tile gives up its place within the tap, which is why the stuck check can already
    // run without it.
    EXPECT_EQ(board->getTiles().size(), 3u);
    EXPECT_EQ(board->getPendingHints(), 1); // no free pair to show the first one on
    EXPECT_TRUE(board->isTouchGuardEnabled());
    EXPECT_EQ(soundCount("qx_pla_profile"), 1);
    harness.stepSeconds(1.5);
    // The node outlives its place on the board: it is detached from the scene once its action is
    // over.
    EXPECT_EQ(hint->getParent(), nullptr);
    EXPECT_FALSE(board->isTouchGuardEnabled());
}

TEST_F(LayerMahjongBoardTest, ARocketThatTakesTheSelectedTileClearsTheSelection) {
    LayerMahjongBoard* board = startSaved(1, freeRow(2));
    setFaces(board, {15, 15});
    harness.tap(board->getTiles()[0].get());
    ASSERT_EQ(board->getSelection().size(), 1u);
    board->useRocket(1);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    // Long enough for the rocket to take the pair but not for its whole run. The selection must be
    // empty by now, or a later tap would be compared with a tile that is gone.
    harness.stepSeconds(0.4);
    EXPECT_TRUE(board->getTiles().empty());
    EXPECT_TRUE(board->getSelection().empty());
    harness.stepSeconds(2.0);
    EXPECT_FALSE(board->isTouchGuardEnabled());
    EXPECT_TRUE(board->isFinished());
    EXPECT_EQ(winCount(board), 1);
}

TEST_F(LayerMahjongBoardTest, ABrokenLevelFileIsPlayedOnTheFallbackLayout) {
    // A broken level file found before the built one.
    const std::string root = engine::FileUtils::resourceRoot();
    const std::vector<std::string> paths = engine::FileUtils::searchPaths();
    engine::FileUtils::setResourceRoot(harness.tempDir());
    // The harness folder is searched first and the real root after it, so the broken level file is
    // found while other resources still load from their usual place.
    engine::FileUtils::addSearchPath(root);
    const std::string levelFile = harness.tempDir() + "/" + LevelDataManager::jsonLevelPath(9);
    std::filesystem::create_directories(std::filesystem::path(levelFile).parent_path());
    engine::FileUtils::writeString(levelFile, "broken");

    LevelDataManager::setLevel(9);
    LayerMahjongBoard::loadSavedBoard();
    auto board = LayerMahjongBoard::create();
    harness.runningScene()->addChild(board);
    // Never won without play: a full board is dealt and the file is reported.
    EXPECT_EQ(board->getTiles().size(), 144u);
    // An empty layout would leave no tiles to clear and could count as won, so the board must be
    // full and also stay unfinished as time passes.
    EXPECT_FALSE(board->isFinished());
    EXPECT_NE(board->getGeometry(), BoardGeometry{});
    harness.stepSeconds(2.0);
    EXPECT_EQ(winCount(board.get()), 0);
    EXPECT_TRUE(engine::Diagnostics::has("level", LevelDataManager::jsonLevelPath(9)));

    // Root and search paths are static and would affect later tests, so they are put back in their
    // old order. The checks above are EXPECTs because a failing ASSERT would return before this
    // point.
    engine::FileUtils::setResourceRoot(root);
    engine::FileUtils::clearSearchPaths();
    for (const std::string& path : paths) {
        engine::FileUtils::addSearchPath(path);
    }
}

TEST_F(LayerMahjongBoardTest, GuideFlagsKeepNineValues) {
    struct Case {
        const char* stored;
        int flag7;
        const char* afterSet;
    };
    // Missing pieces count as 0 and are written out. The last case stores eight pieces with 2 at
    // index 7; setting that flag to 1 writes nine, with 0 added at the end.
    const Case cases[] = {
        {"", 0, "0*0*0*0*0*0*0*1*0"},
        {"4", 0, "0*0*0*0*0*0*0*1*0"}, // a single piece is ignored
        {"1*0*0*0*0*0*0*2", 2, "1*0*0*0*0*0*0*1*0"},
    };
    for (const Case& c : cases) {
        harness.store().setString("mahjong_config", c.stored);
        // The flags are kept in a static list. Clearing it makes the next read take them from the
        // text just stored instead of from the previous case.
        LayerMahjongBoard::configs.clear();
        EXPECT_EQ(LayerMahjongBoard::isGuideShown(kGuideLevel16), c.flag7) << c.stored;
        LayerMahjongBoard::setGuideShown(kGuideLevel16, 1);
        EXPECT_EQ(harness.storedString("mahjong_config"), c.afterSet) << c.stored;
    }
}

TEST_F(LayerMahjongBoardTest, TheInstanceNamesOnlyALiveBoard) {
    LevelDataManager::setLevel(2);
    auto board = LayerMahjongBoard::create();
    EXPECT_EQ(LayerMahjongBoard::instance.lock(), board);
    // The board was not added to a scene, so this drops its last owner. The instance is a weak
    // reference and must not keep the board alive.
    board.reset();
    EXPECT_EQ(LayerMahjongBoard::instance.lock(), nullptr);
}

TEST_F(LayerMahjongBoardTest, TheIntroHoldsTheBoardUntilItsLastStep) {
    LevelDataManager::setLevel(20);
    auto board = LayerMahjongBoard::create();
    harness.runningScene()->addChild(board);
    // The guard is held as soon as the board stands in the scene, before any time has passed.
    EXPECT_TRUE(board->isTouchGuardEnabled());
    const std::vector<int> messages = harness.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), 201), messages.end());
    // The two time steps bracket the end of the intro: still held at 0.75 s, released by 0.85 s.
    harness.stepSeconds(0.75);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    harness.stepSeconds(0.1);
    EXPECT_FALSE(board->isTouchGuardEnabled());
}

TEST_F(LayerMahjongBoardTest, TheLeftTileOfAPairCountsForTheTileQuest) {
    struct Case {
        int level;
        int questType;
        int leftFace;
        int rightFace;
        int added;
    };
    // The quest type is compared with the left face divided by 9 without remainder: 9 and 17 give
    // 1, 8 gives 0, 34 gives 3. A hit adds 2, one for each tile. Faces 34 and 37 differ but still
    // match.
    const Case cases[] = {
        {20, 1, 9, 9, 2},   {20, 1, 17, 17, 2}, {20, 1, 8, 8, 0},
        {20, 3, 34, 37, 2}, {20, 4, 34, 37, 0}, // 37 / 9 is 4, but the left tile decides
        {19, 1, 9, 9, 0},                       // the quest opens at level 20
    };
    for (const Case& c : cases) {
        setStoredInt("quest_type", c.questType);
        ItemQuest::tempCount = 0;
        LayerMahjongBoard* board = startSaved(c.level, {{0, 0, 0}, {4, 0, 0}});
        setFaces(board, {c.leftFace, c.rightFace});
        harness.tap(board->getTiles()[1].get()); // the right tile first: order does not matter
        harness.tap(board->getTiles()[0].get());
        // Checked before time is stepped, so the quest count has to rise at the match itself and
        // not when the tiles land.
        EXPECT_EQ(ItemQuest::tempCount, c.added) << c.level << " " << c.leftFace;
        harness.stepSeconds(1.0);
        board->removeFromParent();
    }
}

TEST_F(LayerMahjongBoardTest, AHintTileShowsOneHintAndKeepsOneForTheNextMatch) {
    LayerMahjongBoard* board = startSaved(1, freeRow(5));
    auto hint = NodeMahjongTile::create({}, kMahjongHint, 0);
    board->replaceTile(board->getTiles()[4], hint);
    setFaces(board, {16, 16, 17, 17});
    harness.tap(hint.get());
    // The tile brings two hints. One is shown at once on a free pair, the other waits for the next
    // match.
    EXPECT_EQ(board->getPendingHints(), 1);
    EXPECT_EQ(soundCount("qx_bee_good"), 1);
    int hinted = 0;
    for (const TilePtr& tile : board->getTiles()) {
        hinted += tile->hasHintOverlay() ? 1 : 0;
    }
    EXPECT_EQ(hinted, 2);
    // The copy keeps the matched tiles alive, so their overlays can still be asked for after they
    // have left the board.
    const std::vector<TilePtr> tiles = board->getTiles();
    harness.tap(tiles[0].get());
    harness.tap(tiles[1].get());
    harness.stepSeconds(1.0);
    EXPECT_EQ(board->getPendingHints(), 0);
    // With the first pair gone, the kept hint has been spent on the remaining pair of 17 tiles.
    EXPECT_TRUE(tiles[2]->hasHintOverlay());
    EXPECT_FALSE(tiles[0]->hasHintOverlay());
}

TEST_F(LayerMahjongBoardTest, MatchedTilesFlyTheirTicketsToTheHud) {
    // The event has to be open before the deal, because the tiles receive their tickets when they
    // are dealt.
    LayerMagicPair::endTime = nowSeconds() + 1000;
    LayerMahjongBoard* board = startSaved(1, freeRow(12));
    int carried = 0;
    int carriers = 0;
    for (const TilePtr& tile : board->getTiles()) {
        // The cast holds because this board was started with face tiles and no pickup was put in.
        const int n = static_cast<NodeFaceTile&>(*tile).getTickets(kTicketMagicPair);
        carried += n;
        carriers += n > 0 ? 1 : 0;
        EXPECT_EQ(static_cast<NodeFaceTile&>(*tile).getTickets(kTicketMerge), 0);
    }
    EXPECT_GE(carriers, 1);
    EXPECT_LE(carriers, 5);
    // Holds the dealt tiles beyond their removal, so that the last loop can look at them after the
    // level has ended.
    const std::vector<TilePtr> dealt = board->getTiles();
    for (int step = 0; step < 20 && !board->getTiles().empty(); ++step) {
        const std::vector<TilePtr> pairs = board->getFreePairs();
        if (pairs.size() >= 2) {
            harness.tap(pairs[0].get());
            harness.tap(pairs[1].get());
        }
        harness.stepSeconds(1.0);
    }
    EXPECT_TRUE(board->isFinished());
    // The total on the HUD equals the sum carried at the deal, so no ticket was lost or counted
    // twice on its way.
    EXPECT_EQ(board->getHud()->getTickets(kTicketMagicPair), carried);
    for (const TilePtr& tile : dealt) {
        // A lookup gives null for any unknown name too, so this text has to match the ticket
        // node's name letter for letter for the check to mean anything.
        EXPECT_EQ(tile->getContentNode()->getChildByName("NodeCardMaigcPairTicket"), nullptr);
    }
    // The end time is static. Setting it back keeps the event from dealing tickets in later tests.
    LayerMagicPair::endTime = -1;
}

TEST_F(LayerMahjongBoardTest, TheIntroSpendsChosenBoostersOneStepEachButNotTheVideoOne) {
    const auto hintTiles = static_cast<GameItem>(4);
    const auto rocketTiles = static_cast<GameItem>(5);
    LevelDataManager::setLevel(60);
    ItemManager::addItemCount(hintTiles, 2);
    ItemManager::addItemCount(rocketTiles, 1);
    // Taken after the additions, so the test does not depend on how many boosters the player
    // starts with.
    const int hintsOwned = ItemManager::getItemCount(hintTiles);
    const int rocketsOwned = ItemManager::getItemCount(rocketTiles);
    // Index 1 is the choice of hint tiles and index 2 that of rocket tiles. The video booster is
    // given by its item number instead, here 5.
    LayerPlayLevel::isSelect[1] = true;
    LayerPlayLevel::videoFinalBooster = 5; // rocket tiles, won from the video
    auto board = LayerMahjongBoard::create();
    harness.runningScene()->addChild(board);
    harness.stepSeconds(0.85);
    // After the first step the choice is cleared and one owned hint tile is spent, while the guard
    // stays held for the steps to come.
    EXPECT_FALSE(LayerPlayLevel::isSelect[1]);
    EXPECT_EQ(ItemManager::getItemCount(hintTiles), hintsOwned - 1);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    harness.stepSeconds(2.4); // the video step, then the rocket tiles
    EXPECT_EQ(LayerPlayLevel::videoFinalBooster, -1);
    EXPECT_FALSE(LayerPlayLevel::isSelect[2]);
    // The rocket tiles came from the video, so the number owned stays the same although their step
    // has run.
    EXPECT_EQ(ItemManager::getItemCount(rocketTiles), rocketsOwned);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    harness.stepSeconds(2.3);
    EXPECT_FALSE(board->isTouchGuardEnabled());
}

// --- the end of the level, whatever takes the last tile ---------------------------------------

// A tile of an end-game board: a face tile or a pickup in its place.
struct EndTile {
    MahjongData place;
    int kind;
    // Read for face tiles only; pickups carry 0 here.
    int face;
};

// The tile is an index into the case's own list, not into the shrinking list of the board. With
// thenSeconds at 0 the next tap comes while the earlier tiles are still flying.
struct EndTap {
    std::size_t tile;
    double thenSeconds;
};

TEST_F(LayerMahjongBoardTest, EndGameBoardsPlayedByTapsEndOnce) {
    constexpr int kA = 7;
    const EndTile hint{{6, 0, 0}, kMahjongHint, 0};
    const EndTile rocket{{6, 0, 0}, kMahjongRocket, 0};
    const EndTile bucket{{6, 0, 0}, kMahjongBucket, 0};
    struct Case {
        const char* what;
        std::vector<EndTile> tiles;
        std::vector<EndTap> taps;
        // Right after the last tap.
        std::size_t tilesLeft;
    };
    // The expected rest is counted before any further time passes. In the last case the bucket and
    // the top pair leave at once, so 5 tiles become 2. In the second case two pickups go and the
    // stacked pair stays until the board removes it.
    const Case cases[] = {
        {"free pickups only",
         {{{0, 0, 0}, kMahjongHint, 0}, {{3, 0, 0}, kMahjongBucket, 0}, rocket},
         {{0, 0.5}, {1, 0.5}, {2, 0.0}},
         0},
        {"pickups and a locked pair",
         {{{0, 0, 0}, kMahjongFace, kA},
          {{0, 0, 1}, kMahjongFace, kA},
          {{3, 0, 0}, kMahjongHint, 0},
          rocket},
         {{2, 0.5}, {3, 0.0}},
         2},
        {"a hint tile tapped while the last pair flies",
         {{{0, 0, 0}, kMahjongFace, kA}, {{3, 0, 0}, kMahjongFace, kA}, hint},
         {{0, 0.0}, {1, 0.0}, {2, 0.0}},
         0},
        {"a rocket tile tapped while the last pair flies",
         {{{0, 0, 0}, kMahjongFace, kA}, {{3, 0, 0}, kMahjongFace, kA}, rocket},
         {{0, 0.0}, {1, 0.0}, {2, 0.0}},
         0},
        {"a bucket tile tapped while the last pair flies",
         {{{0, 0, 0}, kMahjongFace, kA}, {{3, 0, 0}, kMahjongFace, kA}, bucket},
         {{0, 0.0}, {1, 0.0}, {2, 0.0}},
         0},
        // One pair leaves at once; its own step takes the other.
        {"a bucket with nothing to paint over a stack of one face",
         {{{0, 0, 0}, kMahjongFace, kA},
          {{0, 0, 1}, kMahjongFace, kA},
          {{0, 0, 2}, kMahjongFace, kA},
          {{0, 0, 3}, kMahjongFace, kA},
          bucket},
         {{4, 0.0}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MahjongData> places;
        for (const EndTile& t : c.tiles) {
            places.push_back(t.place);
        }
        LayerMahjongBoard* board = startSaved(1, places);
        std::vector<TilePtr> tiles = board->getTiles();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (c.tiles[i].kind == kMahjongFace) {
                tiles[i]->setFace(c.tiles[i].face);
            } else {
                auto pickup = NodeMahjongTile::create({}, c.tiles[i].kind, 0);
                // The pickup takes over the place of a dealt face tile. The local list is updated
                // as well, so that later taps reach the pickup and not the tile it replaced.
                board->replaceTile(tiles[i], pickup);
                tiles[i] = pickup;
            }
        }
        // The sound count runs on through all cases, so each case compares with its own starting
        // value.
        const int shufflesBefore = soundCount("qx_pla_profile");
        for (const EndTap& tap : c.taps) {
            // A tap under a held guard would be ignored, and the case would then pass or fail for
            // the wrong reason.
            EXPECT_FALSE(board->isTouchGuardEnabled()) << "tap " << tap.tile;
            harness.tap(tiles[tap.tile].get());
            harness.stepSeconds(tap.thenSeconds);
        }
        EXPECT_EQ(board->getTiles().size(), c.tilesLeft);
        harness.stepSeconds(4.0);
        EXPECT_TRUE(board->isFinished());
        EXPECT_TRUE(board->getTiles().empty());
        EXPECT_EQ(soundCount("qx_pla_profile"), shufflesBefore) << "no shuffle";
        // By now the level has ended. The further wait would reveal a second win popup from the
        // other action that was running.
        harness.stepSeconds(4.0);
        EXPECT_EQ(winCount(board), 1);
        EXPECT_EQ(harness.storedString("mahjong_level_data").rfind("1*0*", 0), 0u);
        board->removeFromParent();
    }
}

TEST_F(LayerMahjongBoardTest, TheBoardIsFreeOnlyWhenEveryHolderOfTheGuardReleased) {
    // The lightning ends before the intro does: the intro still holds the board.
    LevelDataManager::setLevel(11);
    ItemManager::addItemCount(GameItem::Lightning, 1);
    // Index 0 is the choice of the lightning, which removes four of the eight tiles during the
    // intro.
    LayerPlayLevel::isSelect[0] = true;
    LayerMahjongBoard* board = startSaved(11, freeRow(8));
    harness.stepSeconds(1.9); // the strikes are over about 2.7 s after the start
    EXPECT_EQ(board->getTiles().size(), 4u);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    const std::vector<TilePtr> pairs = board->getFreePairs();
    ASSERT_GE(pairs.size(), 2u);
    // A free tile is tapped on purpose while the guard is held. The same tap selects it once the
    // guard is released, so the guard alone made the difference.
    harness.tap(pairs[0].get());
    EXPECT_TRUE(board->getSelection().empty());
    harness.stepSeconds(0.4); // the intro's last step
    EXPECT_FALSE(board->isTouchGuardEnabled());
    harness.tap(pairs[0].get());
    EXPECT_EQ(board->getSelection().size(), 1u);

    // Two holders: the first release leaves the board blocked.
    board->setTouchable(false);
    board->setTouchable(false);
    board->setTouchable(true);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    board->setTouchable(true);
    EXPECT_FALSE(board->isTouchGuardEnabled());
    board->setTouchable(true); // a release without a holder frees nothing more
    // If the surplus release had pushed the number of holders to -1, this hold would bring it back
    // to 0 and the board would stay open.
    board->setTouchable(false);
    EXPECT_TRUE(board->isTouchGuardEnabled());
}

// Moves add up in the engine: a match's zoom that starts while another move brings the tiles
// to their places must still leave every tile on its place.
TEST_F(LayerMahjongBoardTest, TilesEndOnTheirPlacesWhenAZoomMeetsAnotherMove) {
    for (const bool duringFall : {false, true}) {
        SCOPED_TRACE(duringFall ? "a zoom while the shuffle's tiles fall" : "two zooms at once");
        LayerMahjongBoard* board = startSaved(1, freeRow(duringFall ? 40 : 8));
        std::vector<TilePtr> tiles = board->getTiles();
        if (duringFall) {
            // Stepping one frame at a time stops at the first frame that takes taps, when the
            // tiles may still be on their way down. A longer step could miss that overlap.
            board->useShuffle();
            while (board->isTouchGuardEnabled()) {
                harness.stepFrames(1);
            }
        }
        // The two leftmost tiles, then the next two: each pair narrows the board.
        std::vector<int> faces(tiles.size(), 0);
        for (std::size_t i = 0; i < faces.size(); ++i) {
            // Neighbours share a face: indexes 0 and 1 get 0, indexes 2 and 3 get 1, and so on.
            // Tapping from the left therefore matches every time.
            faces[i] = static_cast<int>(i / 2);
        }
        setFaces(board, faces);
        harness.tap(tiles[0].get());
        harness.tap(tiles[1].get());
        if (!duringFall) {
            // The second pair is matched a few frames later, so its zoom starts before the first
            // one has ended.
            harness.stepFrames(6);
            harness.tap(tiles[2].get());
            harness.tap(tiles[3].get());
        }
        harness.stepSeconds(2.0);
        // Stops here on an empty board, since the loop below would otherwise pass without checking
        // a single tile.
        ASSERT_FALSE(board->getTiles().empty());
        for (const TilePtr& tile : board->getTiles()) {
            // Asked for after the match, so this is the place in the zoomed layout. Half a unit of
            // tolerance allows for rounding but not for a leftover part of another move.
            const engine::Vec2 place = board->boardPosition(*tile);
            EXPECT_NEAR(tile->getPositionX(), place.x, 0.5f) << tile->getData().x;
            EXPECT_NEAR(tile->getPositionY(), place.y, 0.5f) << tile->getData().x;
        }
        board->removeFromParent();
    }
}

} // namespace
