/*
 * Plays the magic pair card board with button taps and stepped time, then checks the model, the
 * views and the stored values against one another. The fixture stores a stage number, adds a board
 * to the running scene and finds it again by name, while the helpers of MagicPairPlay.h pick cards
 * by kind and tap them. Boosters, coins, tickets and the finished flag live outside the board, so
 * they are set before the step that depends on them. Many waits fall just before or just after a
 * delay of the board, so their lengths are part of the checks.
 */
#include "events/minigames/magicpair/LayerMagicPairGame.h"

#include "engine/Diagnostics.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGameShop.h"
#include "events/minigames/MagicPairPlay.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/magicpair/LayerMagicPairQuit.h"
#include "events/minigames/magicpair/LayerMagicPairWin.h"
#include "events/minigames/magicpair/MagicPairBoardModel.h"
#include "events/minigames/magicpair/NodeMagicPairCard.h"
#include "foundation/ItemCoins.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

std::string boardName() {
    return getEncString(LayerMagicPair::kBoardNameEntry);
}

// The members are public because the scripts in TapScripts are lambdas that reach h and the
// helpers through a plain MagicPairBoardTest reference, which protected members would not allow.
class MagicPairBoardTest : public ::testing::Test {
public:
    // endTime is static and outlives the fixture, so a value left by one test would reach the
    // next.
    void TearDown() override { LayerMagicPair::endTime = -1; }

    // Stores the stage before the board is made, so that the board comes up for that stage. The
    // result is looked up by name after 0.6 s instead of being kept from the start: a board that
    // has taken itself off the scene by then gives null, as stage 11 does below.
    LayerMagicPairGame* open(int stage) {
        setStoredInt("magicpair_level", stage);
        h.runningScene()->addChild(std::make_shared<LayerMagicPairGame>(), 0, boardName());
        h.stepSeconds(0.6);
        return h.runningScene()->getChildByName<LayerMagicPairGame>(boardName());
    }
    // Two cards of different kinds.
    static std::pair<int, int> mismatch(const LayerMagicPairGame& board) {
        // With two cards of each kind on the board, pairsOnBoard gives one entry per kind, so the
        // first cards of entries 0 and 1 differ in kind. At least two pairs must be left.
        const auto pairs = pairsOnBoard(board);
        return {pairs[0].first, pairs[1].first};
    }
    // Mismatches until no move is left; gives the mismatched pair.
    std::pair<int, int> spendAllMoves(LayerMagicPairGame& board) {
        const auto cards = mismatch(board);
        // Relies on each mismatch costing a move; 1.5 s is enough for the compare and the turn
        // back, so the same two cards can be tapped again. After the last round the panels are
        // already up.
        while (board.model().moves() > 0) {
            tapCard(h, board, cards.first);
            tapCard(h, board, cards.second);
            h.stepSeconds(1.5);
        }
        return cards;
    }
    // True tells that the button took the tap, not that a reveal began: with no booster and too
    // few coins the tap also gives true and just opens the shop.
    bool tapReveal(LayerMagicPairGame& board) { return h.tap(board.getRevealButton()); }
    bool shopOpen() { return h.runningScene()->getChildByName("LayerMagicPairShop") != nullptr; }

    GameHarness h;
};

TEST_F(MagicPairBoardTest, TheDealGivesEachKindTwiceInTheStageLayout) {
    for (int stage = 1; stage <= 10; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        LayerMagicPairGame* board = open(stage);
        ASSERT_NE(board, nullptr);
        // The children of the stage node are the card slots, so their number is the number of
        // cards the deal has to fill.
        const int slots = static_cast<int>(board->getStage()->getChildrenCount());
        ASSERT_EQ(static_cast<int>(board->getCards().size()), slots);
        std::map<int, int> kinds;
        for (const auto& card : board->getCards()) {
            ++kinds[card->kind];
            // Kinds count from 0 and the picture names from 1, so kind 0 shows item1.png and kind
            // 4 shows item5.png.
            EXPECT_EQ(card->getFace()->getSpriteFrameName(),
                      "adverb/allocator/item" + std::to_string(card->kind + 1) + ".png");
            EXPECT_FALSE(card->faceUp);
            EXPECT_EQ(card->getTimeline()->getEndFrame(), NodeMagicPairCard::kDealEnd);
        }
        // Half as many kinds as slots, with two cards each, accounts for the whole deal: 6 cards
        // must be 3 kinds, with no single card left over.
        EXPECT_EQ(static_cast<int>(kinds.size()), slots / 2);
        for (const auto& [kind, count] : kinds) {
            EXPECT_EQ(count, 2) << kind;
        }
        EXPECT_EQ(board->model().moves(), LayerMagicPairGame::getInitialMoves());
        // The next stage's board gets the same name, so this one has to go first or the lookup in
        // open() could find it again.
        board->removeFromParent();
    }
    EXPECT_TRUE(h.missingResources().empty());
}

TEST(MagicPairBoardModelTest, DealsPairsForTheLargestEvenSlotCountUpTo30) {
    // The seed makes std::rand repeatable from run to run; the checks count kinds and do not
    // depend on the order of the cards.
    std::srand(7);
    struct Case {
        int slots, dealt;
    };
    // An odd slot stays empty and anything above 30 is cut: 7 slots get 6 cards, 31 and 40 get 30,
    // and a single slot gets none.
    for (const Case& c : {Case{0, 0}, {1, 0}, {2, 2}, {7, 6}, {30, 30}, {31, 30}, {40, 30}}) {
        const std::vector<int> kinds = MagicPairBoardModel::dealKinds(c.slots);
        ASSERT_EQ(static_cast<int>(kinds.size()), c.dealt) << c.slots;
        // The size was checked first, so two cards of each kind below dealt / 2 leave no room for
        // any other kind: 6 cards are exactly kinds 0, 1 and 2 twice.
        for (int kind = 0; kind < c.dealt / 2; ++kind) {
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kind), 2) << c.slots;
        }
    }
}

// Each row plays a script of taps and waits on a fresh board and checks what it leads to.
TEST_F(MagicPairBoardTest, TapScripts) {
    // The name doubles as the trace text of a failure. The script gets the fixture for time and
    // taps and the fresh board to play on.
    struct Case {
        const char* name;
        int stage;
        std::function<void(MagicPairBoardTest&, LayerMagicPairGame&)> script;
    };
    const Case cases[] = {
        {"five mismatches at stage 1 leave 0 moves; the panels come 0.75 s after the last turn", 1,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             const auto [x, y] = mismatch(b);
             for (int i = 0; i < 5; ++i) {
                 tapCard(t.h, b, x);
                 tapCard(t.h, b, y);
                 // The round is split around two moments. After 0.66 s the compare has taken the
                 // move, at 1.36 s the panels are still away even in the fifth round, and at 1.46
                 // s they are up. With 5 moves at the start, round i = 0 leaves 4 and round i = 4
                 // leaves 0.
                 t.h.stepSeconds(0.66);
                 EXPECT_EQ(b.model().moves(), 4 - i);
                 EXPECT_FALSE(b.getGiveUpPanel()->isVisible());
                 t.h.stepSeconds(0.7);
                 EXPECT_FALSE(b.arePanelsShown());
                 t.h.stepSeconds(0.1);
             }
             EXPECT_TRUE(b.arePanelsShown());
             EXPECT_TRUE(b.getGiveUpPanel()->isVisible());
             // The model stays busy once the moves are gone, and that is the state in which the
             // tap further down finds no card to turn.
             EXPECT_TRUE(b.model().busy());
             // The panels need time to slide in; their resting heights are read only after it.
             t.h.stepSeconds(0.4);
             EXPECT_NEAR(b.getGiveUpPanel()->getPositionY(), 46.22f, 0.01f);
             EXPECT_NEAR(b.getBuyMovesPanel()->getPositionY(), 232.66f, 0.01f);
             EXPECT_EQ(b.getMovesText()->getString(), "0");
             // Out of moves, the cards take no touch.
             tapCard(t.h, b, x);
             EXPECT_FALSE(b.model().first());
         }},
        {"a match on the last move with cards left shows the panels at once", 1,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             const auto pairs = pairsOnBoard(b);
             for (int i = 0; i < 4; ++i) {
                 tapCard(t.h, b, pairs[0].first);
                 tapCard(t.h, b, pairs[1].first);
                 t.h.stepSeconds(1.5);
             }
             // Four mismatches have used 4 of the 5 moves, so this match spends the last one and
             // leaves 6 - 2 = 4 cards.
             tapCard(t.h, b, pairs[0].first);
             tapCard(t.h, b, pairs[0].second);
             // The same 0.66 s as after a mismatch, but here the panels are already up: the 0.75 s
             // wait belongs to cards that turn back, not to a match.
             t.h.stepSeconds(0.66);
             EXPECT_EQ(b.model().moves(), 0);
             EXPECT_EQ(b.model().cardsLeft(), 4);
             EXPECT_TRUE(b.arePanelsShown()) << "while the pair flies";
             // Once the pair has flown off, the end of its flight must neither free the board for
             // more taps nor count as a win.
             t.h.stepSeconds(1.5);
             EXPECT_TRUE(b.model().busy());
             EXPECT_FALSE(LayerMagicPair::isLevelFinished());
         }},
        {"a match that clears the board on the last move wins the stage", 1,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             // Two mismatches and the three matches of clearBoard use exactly 5 moves, so the
             // board empties as the count reaches 0. The win has to take precedence over the
             // panels for being out of moves.
             const auto pairs = pairsOnBoard(b);
             tapCard(t.h, b, pairs[0].first);
             tapCard(t.h, b, pairs[1].first);
             t.h.stepSeconds(1.5);
             tapCard(t.h, b, pairs[0].first);
             tapCard(t.h, b, pairs[1].first);
             t.h.stepSeconds(1.5);
             clearBoard(t.h, b);
             EXPECT_EQ(b.model().moves(), 0);
             EXPECT_EQ(b.model().cardsLeft(), 0);
             EXPECT_FALSE(b.arePanelsShown());
             EXPECT_TRUE(LayerMagicPair::isLevelFinished());
             EXPECT_FLOAT_EQ(b.getBanner()->getPositionY(), 500.0f);
             EXPECT_NE(t.h.runningScene()->getChildByName<LayerMagicPairWin>("LayerMagicPairWin"),
                       nullptr);
         }},
        {"a matched pair's slots fly off and go, and their buttons and faces with them", 1,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             const auto pair = pairsOnBoard(b)[0];
             tapCard(t.h, b, pair.first);
             tapCard(t.h, b, pair.second);
             t.h.stepSeconds(3.0);
             // The two cards keep their places in getCards() after they leave, so the old indices
             // still hold; only the nodes behind them are gone and read as null.
             for (int i : {pair.first, pair.second}) {
                 const NodeMagicPairCard& card = *b.getCards()[static_cast<std::size_t>(i)];
                 EXPECT_EQ(card.getSlot(), nullptr);
                 EXPECT_EQ(card.getButton(), nullptr);
                 EXPECT_EQ(card.getFace(), nullptr);
             }
             // pairsOnBoard skips cards that are off the board, so its entry 0 is now a different
             // pair from the one matched above.
             EXPECT_NE(
                 b.getCards()[static_cast<std::size_t>(pairsOnBoard(b)[0].first)]->getButton(),
                 nullptr)
                 << "the cards left keep theirs";
         }},
        {"the first card again and a third card do nothing", 2,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             const auto [x, y] = mismatch(b);
             tapCard(t.h, b, x);
             // The second tap on the same card must not fill the second place, or the card would
             // be compared with itself and match.
             tapCard(t.h, b, x);
             EXPECT_FALSE(b.model().second());
             EXPECT_FALSE(b.model().busy());
             tapCard(t.h, b, y);
             // Entry 2 is a third kind, and the two turned cards still count as on the board, so
             // this card is neither of them.
             const int third = pairsOnBoard(b)[2].first;
             tapCard(t.h, b, third);
             EXPECT_FALSE(b.getCards()[static_cast<std::size_t>(third)]->faceUp);
             t.h.stepSeconds(0.7);
             EXPECT_EQ(b.model().moves(), 6);
         }},
        {"the reveal with one card turned comes 0.55 s after the tap and costs no move", 1,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             const int turned = pairsOnBoard(b)[0].first;
             tapCard(t.h, b, turned);
             ASSERT_TRUE(t.tapReveal(b));
             // The turned card goes back at once and the booster is spent with the tap (2 becomes
             // 1), while the revealed pair comes only later.
             EXPECT_FALSE(b.getCards()[static_cast<std::size_t>(turned)]->faceUp);
             EXPECT_EQ(LayerMagicPairGame::getBoosterCount(), 1);
             EXPECT_FALSE(b.getRevealButton()->isEnabled());
             // 0.53 s and then 0.57 s lie on either side of the 0.55 s delay: no card is chosen at
             // the first, both are at the second.
             t.h.stepSeconds(0.53);
             EXPECT_FALSE(b.model().first());
             t.h.stepSeconds(0.04);
             // Both places are optionals and are dereferenced next, so the script has to stop here
             // if either is empty.
             ASSERT_TRUE(b.model().first() && b.model().second());
             EXPECT_EQ(b.model().cards()[static_cast<std::size_t>(*b.model().first())].kind,
                       b.model().cards()[static_cast<std::size_t>(*b.model().second())].kind);
             t.h.stepSeconds(0.5);
             EXPECT_EQ(b.model().cardsLeft(), 4);
             // The pair is off the board, yet all 5 moves remain, unlike a match made by tapping.
             EXPECT_EQ(b.model().moves(), 5);
             t.h.stepSeconds(1.5);
             EXPECT_FALSE(b.model().busy());
             EXPECT_TRUE(b.getRevealButton()->isEnabled());
         }},
        {"the reveal at 0 moves can win", 1,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             t.spendAllMoves(b);
             ASSERT_TRUE(b.arePanelsShown());
             // Stage 1 has three pairs, so three boosters clear it with no moves left. Each wait
             // of 2.1 s outlasts one reveal and its flight, so that the next tap is taken.
             setStoredInt("magic_booster_count", 3);
             for (int i = 0; i < 3; ++i) {
                 ASSERT_TRUE(t.tapReveal(b));
                 t.h.stepSeconds(2.1);
             }
             EXPECT_EQ(b.model().cardsLeft(), 0);
             EXPECT_EQ(LayerMagicPairGame::getBoosterCount(), 0);
             EXPECT_TRUE(LayerMagicPair::isLevelFinished());
         }},
        {"the reveal in the 0.75 s after a mismatch is refused and spends nothing", 1,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             const auto [x, y] = mismatch(b);
             tapCard(t.h, b, x);
             tapCard(t.h, b, y);
             // The result is not checked on purpose; the booster count tells whether the reveal
             // was taken.
             t.tapReveal(b);
             EXPECT_EQ(LayerMagicPairGame::getBoosterCount(), 2) << "while the compare waits";
             t.h.stepSeconds(0.7);
             t.tapReveal(b);
             EXPECT_EQ(LayerMagicPairGame::getBoosterCount(), 2) << "while the cards turn back";
             // The button stays enabled during the mismatch, so the refusal comes from the tap's
             // handling and not from a disabled button.
             EXPECT_TRUE(b.getRevealButton()->isEnabled());
             t.h.stepSeconds(0.8);
             EXPECT_EQ(b.model().moves(), 4);
             EXPECT_EQ(b.model().cardsLeft(), 6);
             t.tapReveal(b);
             EXPECT_EQ(LayerMagicPairGame::getBoosterCount(), 1) << "and taken afterwards";
         }},
        {"+3 moves with exactly 5000 coins", 1,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             const int x = t.spendAllMoves(b).first;
             // addCoins with the difference works as a setter: from 10000 coins it adds -5000 and
             // leaves exactly the price.
             ItemCoins::addCoins(5000 - ItemCoins::getCoins());
             t.h.stepSeconds(0.4);
             ASSERT_TRUE(t.h.tap(b.getBuyMovesPanel()));
             // The second tap must change nothing. Had it counted, the moves would not be 3 or the
             // shop would have opened, since no coins are left.
             t.h.tap(b.getBuyMovesPanel());
             EXPECT_EQ(ItemCoins::getCoins(), 0);
             EXPECT_EQ(b.model().moves(), 3);
             EXPECT_FALSE(b.model().busy());
             EXPECT_FALSE(t.shopOpen());
             t.h.stepSeconds(0.4);
             EXPECT_NEAR(b.getBuyMovesPanel()->getPositionY(), -132.0f, 0.01f);
             EXPECT_EQ(b.getMovesText()->getString(), "3");
             // A card turning again shows that the purchase released the board, not just that the
             // number changed.
             tapCard(t.h, b, x);
             EXPECT_TRUE(b.model().first());
         }},
        {"short of coins the shop opens and nothing is spent", 1,
         [](MagicPairBoardTest& t, LayerMagicPairGame& b) {
             t.spendAllMoves(b);
             // One coin below the 5000 that bought the moves in the script above, so the
             // comparison is tested at its edge.
             ItemCoins::addCoins(4999 - ItemCoins::getCoins());
             setStoredInt("magic_booster_count", 0);
             t.h.stepSeconds(0.4);
             ASSERT_TRUE(t.h.tap(b.getBuyMovesPanel()));
             EXPECT_TRUE(t.shopOpen());
             EXPECT_EQ(b.model().moves(), 0);
             // The first shop has to go, or the check after the reveal would find it and prove
             // nothing.
             t.h.runningScene()->getChildByName("LayerMagicPairShop")->removeFromParent();
             ItemCoins::addCoins(2999 - ItemCoins::getCoins());
             ASSERT_TRUE(t.tapReveal(b));
             EXPECT_TRUE(t.shopOpen());
             // Longer than a whole reveal, so one that had started in spite of the missing coins
             // would show in the cards by now.
             t.h.stepSeconds(2.5);
             EXPECT_EQ(ItemCoins::getCoins(), 2999);
             EXPECT_EQ(b.model().cardsLeft(), 6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All scripts share one harness, so boosters, the finished flag and coins are set again
        // here; a script that wins leaves the flag set and others leave coins spent. A failed
        // ASSERT inside a script returns from that lambda only, so the cleanup below still runs.
        setStoredInt("magic_booster_count", 2);
        setStoredInt("magicpair_level_finish", 0);
        ItemCoins::addCoins(10000 - ItemCoins::getCoins());
        LayerMagicPairGame* board = open(c.stage);
        ASSERT_NE(board, nullptr);
        c.script(*this, *board);
        // Popups are children of the scene, not of the board, and would stay after it: shopOpen()
        // in a later script would see an old shop.
        for (const char* name : {"LayerMagicPairShop", "LayerMagicPairWin"}) {
            if (engine::Node* popup = h.runningScene()->getChildByName(name)) {
                popup->removeFromParent();
            }
        }
        board->removeFromParent();
    }
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(MagicPairBoardTest, QuitKeepsTheStageAndItsSpentTicketsAndContinueKeepsTheBoard) {
    // open() puts the board up without a payment, so the 4 tickets must still be 4 at the end:
    // quitting gives nothing back.
    setStoredInt("magicpair_run_ticket", 4);
    LayerMagicPairGame* board = open(3);
    const auto [x, y] = mismatch(*board);
    // One turned card marks the state of the board, which lets the test tell a kept board from a
    // new one.
    tapCard(h, *board, x);
    engine::Node* scene = h.runningScene();
    // Looked up anew at each use, since the popup closes and is opened a second time during the
    // test.
    auto quitPopup = [&] {
        return scene->getChildByName<LayerMagicPairQuit>("LayerMagicPairQuit");
    };
    ASSERT_TRUE(h.tap(board->getRoot()->getChildByName("btn_close")));
    ASSERT_NE(quitPopup(), nullptr);
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(quitPopup()->getRoot()->findPath({"panel", "btn_continue"})));
    h.stepSeconds(0.4);
    EXPECT_EQ(quitPopup(), nullptr);
    EXPECT_EQ(scene->getChildByName(boardName()), board);
    EXPECT_TRUE(board->model().first()) << "the board as it was";

    ASSERT_TRUE(h.tap(board->getRoot()->getChildByName("btn_close")));
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(quitPopup()->getRoot()->findPath({"panel", "btn_quit"})));
    // The board goes with the tap itself, and the event screen follows within 0.4 s; for a moment
    // neither is in the scene.
    EXPECT_EQ(scene->getChildByName(boardName()), nullptr);
    const std::string screen = getEncString(SceneHome::kMagicPairEntry);
    EXPECT_EQ(scene->getChildByName(screen), nullptr);
    h.stepSeconds(0.4);
    EXPECT_NE(scene->getChildByName<LayerMagicPair>(screen), nullptr);
    EXPECT_EQ(quitPopup(), nullptr);
    EXPECT_EQ(LayerMagicPair::getLevel(), 3);
    EXPECT_FALSE(LayerMagicPair::isLevelFinished());
    EXPECT_EQ(LayerMagicPair::getTickets(), 4);
}

TEST_F(MagicPairBoardTest, AStageWithoutALayoutOfPairsIsReportedAndPaidBack) {
    setStoredInt("magicpair_run_ticket", 3);
    LayerMagicPairGame* board = open(11);
    EXPECT_EQ(board, nullptr) << "the board hands back at once";
    EXPECT_TRUE(engine::Diagnostics::has("malformed", "magic pair stage 11"));
    // Nothing was paid on this way in, so the 38 tickets handed back come on top of the 3 stored:
    // 41.
    EXPECT_EQ(LayerMagicPair::getTickets(), 3 + 38);
    EXPECT_NE(
        h.runningScene()->getChildByName<LayerMagicPair>(getEncString(SceneHome::kMagicPairEntry)),
        nullptr);
    EXPECT_FALSE(LayerMagicPair::isLevelFinished());
}

} // namespace
