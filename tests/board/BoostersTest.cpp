/*
 * Plays the boosters on a board rebuilt from saved tiles, either by tapping their HUD buttons or
 * by calling the board directly. A test places tiles with startSaved, overwrites their faces with
 * setFaces, brings stock and coins to exact values, then steps the harness clock and compares
 * tiles, counts and sounds. Stock and coins sit behind static functions, so they are set rather
 * than assumed wherever a payment is checked. The timed checks add up from the tap or the call, so
 * changing one step moves the checks after it.
 */
#include "BoardFixture.h"
#include "board/LayerBubbleAdd3Boosters.h"
#include "board/LayerLevelHud.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "board/NodeBoosterButton.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using TilePtr = LayerMahjongBoard::TilePtr;

class BoostersTest : public BoardFixture {
protected:
    // Two units between neighbours leaves every tile free: freeRow(3) gives x = 0, 2 and 4 on
    // layer 0. At a spacing of one, as in the stuck row of the last test, the inner tiles are
    // blocked by their neighbours.
    static std::vector<MahjongData> freeRow(int count) {
        std::vector<MahjongData> places;
        for (int i = 0; i < count; ++i) {
            places.push_back({2.0f * static_cast<float>(i), 0.0f, 0.0f});
        }
        return places;
    }

    // Reaches an exact count by adding the difference, which may be negative: going from 3 to 0
    // adds -3. Using the ordinary add call also lets a button on screen hear of the change.
    static void setStock(GameItem kind, int n) {
        ItemManager::addItemCount(kind, n - ItemManager::getItemCount(kind));
    }

    static void setCoins(int n) { ItemCoins::addCoins(n - ItemCoins::getCoins()); }

    // A failed ASSERT in a void helper leaves only the helper, so the null checks prevent the tap
    // but the calling test still runs on to its own checks.
    void tapButton(NodeBoosterButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->getButton(), nullptr);
        harness.tap(button->getButton());
    }
};

TEST_F(BoostersTest, AButtonTapPaysOnceFromUnlimitedStockOrCoinsElseOpensTheCoinStore) {
    struct Case {
        const char* what;
        bool unlimited;
        int stock;
        int coinsOverPrice; // coins = price + this
        int stockSpent;
        bool coinsSpent;
        bool store;
    };
    const Case cases[] = {
        {"unlimited", true, 0, -1, 0, false, false},
        {"stock", false, 2, 5000, 1, false, false},
        {"exactly the price", false, 0, 0, 0, true, false},
        {"one coin short", false, 0, -1, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share the fixture's store, so the unlimited time granted in the first row would
        // still be running in the others and hide what they pay with.
        harness.store().setInt("unlimitied_booster_end_time2", 0);
        LayerMahjongBoard* board = startSaved(7, freeRow(6));
        setFaces(board, {1, 1, 2, 2, 3, 3});
        if (c.unlimited) {
            ItemManager::addUnlimitedTime(GameItem::Hint, 600);
        }
        const int price = ItemManager::getBoosterPrice(GameItem::Hint);
        // The unlimited row has no stock and one coin too few, so nothing but the unlimited time
        // can pay for it. The stock row has 5000 coins to spare, which shows that stock is used up
        // before coins.
        setStock(GameItem::Hint, c.stock);
        setCoins(price + c.coinsOverPrice);
        int stores = 0;
        // The address of this local serves as the observer's identity. The callback writes to a
        // counter of the same round, so it has to be removed before the round ends.
        int observerTarget = 0;
        engine::NotificationCenter::getInstance().addObserver(&observerTarget, "show_coins_store",
                                                              [&stores] { ++stores; });
        const int coinsBefore = ItemCoins::getCoins();
        // Sounds add up over the rows, so only the difference from this point counts.
        const int moments = soundCount("qx_pol_moment");

        tapButton(board->getHud()->getBoosterButton(GameItem::Hint));
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), c.stock - c.stockSpent);
        EXPECT_EQ(coinsBefore - ItemCoins::getCoins(), c.coinsSpent ? price : 0);
        EXPECT_EQ(stores, c.store ? 1 : 0);
        EXPECT_EQ(soundCount("qx_pol_moment") - moments, c.store ? 1 : 0);
        // The hint fired (one shown, one pending) unless the store opened instead.
        EXPECT_EQ(board->getPendingHints(), c.store ? 0 : 1);
        engine::NotificationCenter::getInstance().removeAllObservers(&observerTarget);
        board->removeFromParent();
    }
}

TEST_F(BoostersTest, AButtonShowsItsStockPriceOrTheSidewaysEight) {
    LevelDataManager::setLevel(7);
    setStock(GameItem::Shuffle, 0);
    LayerMahjongBoard* board = startSaved(7, freeRow(4));
    NodeBoosterButton* shuffle = board->getHud()->getBoosterButton(GameItem::Shuffle);
    ASSERT_NE(shuffle->getPriceText(), nullptr);
    ASSERT_NE(shuffle->getCountText(), nullptr);
    EXPECT_TRUE(shuffle->getPriceText()->getParent()->isVisible());
    EXPECT_FALSE(shuffle->getCountText()->getParent()->isVisible());
    EXPECT_EQ(shuffle->getPriceText()->getString(),
              CsvTextTable::formatThousands(ItemManager::getBoosterPrice(GameItem::Shuffle)));
    // The comparison before this one uses formatThousands on both sides and would pass even if it
    // set no separator; this line demands the comma itself.
    EXPECT_NE(shuffle->getPriceText()->getString().find(','), std::string::npos);

    setStock(GameItem::Shuffle, 2); // posts "booster_count_change"
    EXPECT_EQ(shuffle->getCountText()->getString(), "2");
    EXPECT_TRUE(shuffle->getCountText()->getParent()->isVisible());
    EXPECT_FALSE(shuffle->getPriceText()->getParent()->isVisible());

    ItemManager::addUnlimitedTime(GameItem::Shuffle, 600);
    shuffle->refreshView();
    // The second refresh is deliberate: the effect counted below must still be there once, not
    // added again by each call.
    shuffle->refreshView();
    // The stock is 2 at this point, so the 8 is not a count: turned by 90 degrees it reads as the
    // infinity sign.
    EXPECT_EQ(shuffle->getCountText()->getString(), "8");
    EXPECT_FLOAT_EQ(shuffle->getCountText()->getRotation(), 90.0f);
    int effects = 0;
    for (const auto& child : shuffle->getSlot()->getChildren()) {
        effects += child->getName() == getEncString(588) ? 1 : 0;
    }
    EXPECT_EQ(effects, 1);

    // A locked booster (the rocket opens at level 21) is greyed and takes no tap.
    NodeBoosterButton* rocket = board->getHud()->getBoosterButton(GameItem::Rocket);
    EXPECT_FALSE(rocket->getButton()->isEnabled());
    EXPECT_FALSE(rocket->getCountText()->getParent()->isVisible());
    EXPECT_FALSE(rocket->getPriceText()->getParent()->isVisible());
}

TEST_F(BoostersTest, TheFlashlightServesOnceAndDimsLockedTilesAboveLevel30) {
    // A stack: the lower tile is locked.
    LayerMahjongBoard* board = startSaved(35, {{0, 0, 0}, {0, 0, 1}, {4, 0, 0}, {6, 0, 0}});
    // The upper tile pairs with the last one and the covered tile with the third, so removing the
    // free pair of sixes opens the other pair.
    setFaces(board, {5, 6, 5, 6});
    const TilePtr under = board->getTiles()[0];
    EXPECT_FALSE(under->isDimmed()); // above level 30 nothing is dimmed before the flashlight
    setStock(GameItem::Flashlight, 3);
    NodeBoosterButton* flashlight = board->getHud()->getBoosterButton(GameItem::Flashlight);
    tapButton(flashlight);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Flashlight), 2);
    EXPECT_FALSE(flashlight->isEnabledFlag());
    EXPECT_FALSE(flashlight->getButton()->isEnabled());
    EXPECT_TRUE(board->getHud()->isFlashlightUsed());
    EXPECT_EQ(soundCount("qx_swe_health"), 1);
    // The two steps enclose the moment of dimming: it comes later than 1.4 s and no later than 1.6
    // s after the tap.
    harness.stepSeconds(1.4);
    EXPECT_FALSE(under->isDimmed());
    harness.stepSeconds(0.2);
    EXPECT_TRUE(under->isDimmed());
    // Greyed for the rest of the level, stock or not: a second tap spends nothing.
    tapButton(flashlight);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Flashlight), 2);
}

TEST_F(BoostersTest, TheShuffleKeepsPlacesRedealsFacesSavesThemAndHoldsTheBoardMeanwhile) {
    // Six tiles on the ground and one more on top of those at x = 0 and x = 4: eight in all, two
    // of them covered, so the shuffle has to deal with layers too.
    std::vector<MahjongData> places = freeRow(6);
    places.push_back({0, 0, 1});
    places.push_back({4, 0, 1});
    LayerMahjongBoard* board = startSaved(7, places);
    const std::vector<TilePtr> before = board->getTiles();
    setFaces(board, {1, 1, 2, 2, 3, 3, 4, 4});
    // Saved once the test's faces are in place, so a stored text that differs later must come from
    // the shuffle and not from setFaces.
    board->saveBoard();
    const std::string savedBefore = harness.storedString("mahjong_level_data");
    board->useShuffle();
    // With eight tiles this is 0.096 + 0.2 = 0.296 s. The redeal is expected 0.3 s after that, and
    // the step below adds one frame to be past it, at about 0.613 s.
    const float lift = 0.012f * 8 + 0.2f; // the first tile waits longest
    EXPECT_TRUE(board->isTouchGuardEnabled());
    harness.stepSeconds(0.25);
    EXPECT_GT(before.back()->getPositionY(), board->boardPosition(*before.back()).y + 100.0f);
    harness.stepSeconds(lift + 0.3 - 0.25 + 1.0 / 60); // the redeal, saved before the drop
    EXPECT_NE(harness.storedString("mahjong_level_data"), savedBefore);
    EXPECT_NE(before[0]->getPosition(), board->boardPosition(*before[0]));
    // Brings the clock to about 1.36 s, with the board still held; the next tenth of a second must
    // include the release.
    harness.stepSeconds(0.75);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    harness.stepSeconds(0.1);
    EXPECT_FALSE(board->isTouchGuardEnabled());
    // Compares the handles themselves: the same tiles have to stand in the same order, with only
    // their faces dealt anew.
    ASSERT_EQ(board->getTiles(), before);
    std::map<int, int> facesAfter;
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i]->getData(), places[i]);
        EXPECT_EQ(before[i]->getPosition(), board->boardPosition(*before[i]));
        // Counted by family and not by face number, since evenness matters for tiles that can be
        // matched with each other.
        ++facesAfter[matchFamily(before[i]->getFace())];
    }
    for (const auto& [family, n] : facesAfter) {
        EXPECT_EQ(n % 2, 0) << family;
    }
    EXPECT_TRUE(board->hasFreePair());
}

TEST_F(BoostersTest, TheRocketRemovesFivePairsHalfASecondApartThenReleasesTheBoard) {
    // Level 22 is past the rocket's opening level, so its button takes the tap. Seven pairs are
    // laid out so that five removals still leave four tiles.
    LayerMahjongBoard* board = startSaved(22, freeRow(14));
    setFaces(board, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7});
    setStock(GameItem::Rocket, 1);
    tapButton(board->getHud()->getBoosterButton(GameItem::Rocket));
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), 0);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    // Times since the tap. The first pair goes between 0.29 and 0.32 s and one more every half
    // second, so each later check falls just after a removal. The loop steps by differences, for
    // example 0.32 - 0.29 = 0.03 s.
    const double checks[] = {0.29, 0.32, 0.82, 1.32, 1.82, 2.32};
    const std::size_t tilesLeft[] = {14, 12, 10, 8, 6, 4};
    double now = 0.0;
    for (std::size_t i = 0; i < std::size(checks); ++i) {
        harness.stepSeconds(checks[i] - now);
        now = checks[i];
        EXPECT_EQ(board->getTiles().size(), tilesLeft[i]) << now;
    }
    // The fifth pair goes at about 2.3 s and the release follows at about 2.72 s; this step stops
    // at 2.69 s, the next at 2.76 s.
    harness.stepSeconds(0.37);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    harness.stepSeconds(0.07); // 25/60 s after the last removal
    EXPECT_FALSE(board->isTouchGuardEnabled());
    // One more second shows that no sixth pair follows.
    harness.stepSeconds(1.0);
    EXPECT_EQ(board->getTiles().size(), 4u);
}

TEST_F(BoostersTest, TheHintBoosterShowsOneAtOnceOnlyWithNoneWaiting) {
    LayerMahjongBoard* board = startSaved(7, freeRow(6));
    setFaces(board, {1, 1, 2, 2, 3, 3});
    // Counts marked tiles, not hints: one hint marks the two tiles of a pair.
    auto hinted = [&] {
        int n = 0;
        for (const TilePtr& tile : board->getTiles()) {
            n += tile->hasHintOverlay() ? 1 : 0;
        }
        return n;
    };
    board->useHint();
    EXPECT_EQ(board->getPendingHints(), 1);
    EXPECT_EQ(hinted(), 2);
    // The counts fit two hints for each use. The first use shows one and leaves 0 + 2 - 1 = 1
    // waiting; the second finds one waiting, shows nothing new and leaves 1 + 2 = 3.
    board->useHint();
    EXPECT_EQ(board->getPendingHints(), 3);
    EXPECT_EQ(hinted(), 2);
}

TEST_F(BoostersTest, TheAutomaticShuffleWaitsWhileABoosterHoldsTheBoard) {
    // After the free pair only the ends 1 and 2 of the row are free: stuck.
    LayerMahjongBoard* board =
        startSaved(7, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {10, 0, 0}, {12, 0, 0}});
    setFaces(board, {1, 2, 1, 2, 6, 6});
    board->setTouchable(false); // a booster holds the board
    const TilePtr a = board->getTiles()[4];
    const TilePtr b = board->getTiles()[5];
    board->matchPair(a, b);
    // The stuck board gets a full second in which a shuffle could start, and its sound must not be
    // heard while the board is held.
    harness.stepSeconds(1.0);
    EXPECT_EQ(soundCount("qx_pla_profile"), 0);
    board->setTouchable(true); // its release checks the board
    EXPECT_EQ(soundCount("qx_pla_profile"), 1);
    EXPECT_TRUE(board->isTouchGuardEnabled());
    // The automatic shuffle is free.
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), 3);
}

} // namespace
