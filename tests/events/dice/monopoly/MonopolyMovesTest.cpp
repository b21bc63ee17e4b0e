/*
 * Tests a monopoly move twice: first the pure rules that turn raw rand() values into faces, cash,
 * cells and prizes, then a real board playing the same move over time. In the board tests the
 * start cell and the seeded throw fix where the token lands, while step cash stays random and is
 * checked as a range of 185 to 214 a step. The waits follow the board's timing: the walk starts
 * 1.35 s after the tap and takes about 0.23 s a step, so changing that timing means changing them
 * too.
 */
#include "MonopolyFixture.h"

#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/LayerMonopolyPickBoxes.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// --- rules -------------------------------------------------------------------------------------

TEST(MonopolyMoveRulesTest, FacesAndStepCashFromTheDraws) {
    // A face is draw % 6 + 1 and a step's cash is 185 + draw % 30. So 29 gives face 6 and 214, and
    // 30 starts again at 1 and 185. The largest int must not overflow: it leaves 1 and 7, so face
    // 2 and 192.
    struct Case {
        int draw;
        int face;
        int cash;
    };
    const Case cases[] = {{0, 1, 185},  {5, 6, 190},  {6, 1, 191},
                          {29, 6, 214}, {30, 1, 185}, {2147483647, 2, 185 + 2147483647 % 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        // The other draw is held at 0, so each face is shown to depend on its own draw.
        EXPECT_EQ(throwFaces(c.draw, 0).left, c.face);
        EXPECT_EQ(throwFaces(0, c.draw).right, c.face);
        EXPECT_EQ(stepCash(c.draw), c.cash);
    }
    EXPECT_EQ(throwFaces(5, 5).steps(), 12);
}

TEST(MonopolyMoveRulesTest, WalksWrapRoundTheLoopAndThePlaneFliesTwelveMore) {
    // The loop has 24 cells, so 17 + 12 = 29 ends on cell 5. Only a walk that ends on cell 6
    // flies: 0 + 12 passes over it and pays 12 steps, while 23 + 7 = 30 stops there and pays 7 +
    // 12 = 19.
    struct Case {
        int from, steps;
        int end, paid;
    };
    const Case cases[] = {
        {20, 4, 0, 4},   // past cell 23 onto the start
        {22, 2, 0, 2},   // cell 24 is cell 0
        {0, 12, 12, 12}, // the pick boxes
        {1, 5, 18, 17},  // the plane: 5 steps, then 12 paid ones to cell 18
        {23, 7, 18, 19}, // wrap onto the plane
        {6, 2, 8, 2},    // starting on the plane cell does not fly
        {17, 12, 5, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " + " + std::to_string(c.steps));
        const MonopolyWalk walk = walkFrom(c.from, c.steps);
        EXPECT_EQ(walk.end, c.end);
        EXPECT_EQ(walk.paidSteps, c.paid);
    }
}

TEST(MonopolyMoveRulesTest, LandingTable) {
    using K = MonopolyLandingKind;
    // Landings that give no fixed item still carry Coins with amount 0, so the kind has to be read
    // before the item. The start's 3000 goes to the board's cash, not to the coin balance.
    struct Case {
        int cell;
        K kind;
        GameItem item;
        int amount;
        engine::Vec2 from;
    };
    const Case cases[] = {
        {0, K::StartBonus, GameItem::Coins, 3000, {}},
        {1, K::Item, GameItem::Lightning, 1, {319.23f, 474.14f}},
        {3, K::RandomReward, GameItem::Coins, 0, {}},
        {6, K::Plane, GameItem::Coins, 0, {}},
        {9, K::Coins, GameItem::Coins, 1000, {275.33f, 717.35f}},
        {11, K::Item, GameItem::Shuffle, 1, {359.72f, 763.68f}},
        {12, K::PickBoxes, GameItem::Coins, 0, {}},
        {14, K::RandomReward, GameItem::Coins, 0, {}},
        {17, K::Coins, GameItem::Coins, 1500, {584.0f, 650.0f}},
        {21, K::Item, GameItem::Rocket, 1, {501.25f, 530.42f}},
        {23, K::Coins, GameItem::Coins, 1500, {406.0f, 468.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const MonopolyLanding landing = landingAt(c.cell);
        EXPECT_EQ(landing.kind, c.kind);
        EXPECT_EQ(landing.item, c.item);
        EXPECT_EQ(landing.amount, c.amount);
        EXPECT_EQ(landing.from, c.from);
    }
    // These 13 cells and the 11 in the table make up the whole loop, so a cell given a new meaning
    // has to move from one list to the other.
    for (int cell : {2, 4, 5, 7, 8, 10, 13, 15, 16, 18, 19, 20, 22}) {
        EXPECT_EQ(landingAt(cell).kind, K::Nothing) << cell;
    }
}

TEST(MonopolyMoveRulesTest, RandomRewardBuildingRewardsAndPickBoxPrizes) {
    // The draw is taken modulo 3, so 3, 4 and 5 stand for cash, die and extra coins, with title
    // rows from 306 upwards.
    const MonopolyRandomReward cash = randomRewardOf(3);
    EXPECT_EQ(cash.gain, MonopolyRandomGain::Cash);
    EXPECT_EQ(cash.amount, 8000);
    EXPECT_EQ(cash.titleRow, 306);
    EXPECT_STREQ(cash.label, "8000");
    const MonopolyRandomReward die = randomRewardOf(4);
    EXPECT_EQ(die.gain, MonopolyRandomGain::Die);
    EXPECT_EQ(die.titleRow, 307);
    EXPECT_STREQ(die.label, "+1");
    // The outer parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(die.tallTarget, (engine::Vec2{213.42f, -580.0f}));
    const MonopolyRandomReward extra = randomRewardOf(5);
    EXPECT_EQ(extra.gain, MonopolyRandomGain::ExtraCoins);
    EXPECT_EQ(extra.amount, 5000);
    EXPECT_STREQ(extra.label, "+5000");

    // 11 % 6 = 5 picks the booster; the coins before it and the die after it do not depend on the
    // draw.
    const std::array<Item, 3> rewards = buildRewardsOf(11);
    EXPECT_EQ(rewards[0].kind, GameItem::Coins);
    EXPECT_EQ(rewards[0].count, 2000);
    EXPECT_EQ(rewards[1].kind, GameItem::RocketTiles);
    EXPECT_EQ(rewards[2].kind, GameItem::MonopolyDice);
    EXPECT_EQ(rewards[2].count, 1);

    // Only timed prizes use the amount draw, and they fit 10 + draw % 6: 5 gives 15 and 7 gives
    // 11. The others are always 1, even for an amount draw of 99.
    struct Box {
        int kindDraw, amountDraw;
        GameItem kind;
        bool timed;
        int amount;
    };
    const Box boxes[] = {{3, 99, GameItem::Lightning, false, 1},
                         {8, 0, GameItem::UnlimitedHintTiles, true, 10},
                         {18, 5, GameItem::UnlimitedLightning, true, 15},
                         {21, 7, GameItem::UnlimitedBucketTiles, true, 11},
                         {11, 3, GameItem::Shuffle, false, 1},
                         {6, 3, GameItem::BucketTiles, false, 1}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.kindDraw);
        EXPECT_EQ(pickBoxKind(b.kindDraw), b.kind);
        EXPECT_EQ(pickBoxTakesAmountDraw(b.kind), b.timed);
        EXPECT_EQ(pickBoxAmount(b.kind, b.amountDraw), b.amount);
    }
}

// --- the board -----------------------------------------------------------------------------------

// Taps the dice button and plays out the dice, the walk and a landing popup's opening.
void throwAndWalk(MonopolyBoardFixture& f, double seconds = 6.0) {
    // A failed ASSERT leaves only this helper, so the calling test runs on and its own checks fail
    // as well.
    ASSERT_TRUE(f.h.tap(f.board->getDiceButton()));
    f.h.stepSeconds(seconds);
}

int pendingCoins() {
    return getStoredInt(ItemCoins::kPendingKey, 0);
}

TEST(MonopolyThrowTest, AThrowSpendsADieWalksEveryStepAndPaysTheStart) {
    // From cell 20 a throw of 1 + 3 reaches 24, which is the start, so the wrap and the start
    // bonus are tested together.
    MonopolyBoardFixture f([] {
        store(2, 0, 0, 0);
        setStoredInt("monopoly_user_pos", 20);
    });
    seedThrow(1, 3);
    ASSERT_TRUE(f.h.tap(f.board->getDiceButton()));
    // The die is spent and its label updated at the tap, before the token moves.
    EXPECT_EQ(LayerMonopoly::getDiceCount(), 1);
    EXPECT_EQ(f.board->getDiceCountText()->getString(), "1");
    EXPECT_EQ(f.board->stepsLeft, 4);
    EXPECT_FALSE(dynamic_cast<engine::Widget*>(f.board->getDiceButton())->isEnabled());
    // The walk starts 1.35 s after the throw.
    f.h.stepSeconds(1.3);
    EXPECT_EQ(LayerMonopoly::getUserPos(), 20);
    // This is 1.6 s after the throw: the first step is done and the second ends at about 1.81 s,
    // so exactly one payment is in the cash.
    f.h.stepSeconds(0.05 + 0.25);
    EXPECT_EQ(LayerMonopoly::getUserPos(), 21);
    EXPECT_EQ(f.board->getToken()->getParent(), f.board->getCell(21)->getParent())
        << "the token rides with its cell";
    const int afterOne = LayerMonopoly::getCash();
    EXPECT_GE(afterOne, 185);
    EXPECT_LE(afterOne, 214);
    f.h.stepSeconds(1.0);
    EXPECT_EQ(LayerMonopoly::getUserPos(), 0);
    // The start's 3000 plus four steps: between 3740 and 3856.
    EXPECT_GE(LayerMonopoly::getCash(), 3000 + 4 * 185);
    EXPECT_LE(LayerMonopoly::getCash(), 3000 + 4 * 214);
    EXPECT_EQ(f.text(f.h.findDeep("cash")), std::to_string(LayerMonopoly::getCash()));
    // Enabled is not the same as visible: with enough cash for a building the button is hidden,
    // but it must no longer be locked by the move.
    EXPECT_TRUE(dynamic_cast<engine::Widget*>(f.board->getDiceButton())->isEnabled());
    EXPECT_EQ(f.board->getToken()->getPosition(), f.board->getCell(0)->getPosition());
    for (const std::string sound : {"qx_dro_today", "qx_bac_wide"}) {
        const std::vector<std::string> played = f.h.soundsPlayed();
        EXPECT_NE(std::find(played.begin(), played.end(), "wonderful/" + sound + ".ogg"),
                  played.end())
            << sound;
    }
    EXPECT_TRUE(f.h.missingResources().empty());
}

TEST(MonopolyThrowTest, TheCloseButtonIsDeadFromTheThrowUntilTheLanding) {
    // Pressed at once, as the dice fall, mid-walk and on the plane.
    for (double wait : {0.0, 1.0, 1.5, 2.5}) {
        SCOPED_TRACE(wait);
        MonopolyBoardFixture f([] {
            store(1, 0, 0, 0);
            setStoredInt("monopoly_user_pos", 2);
        });
        seedThrow(2, 2); // 2 + 4 = the plane, then on to 18
        ASSERT_TRUE(f.h.tap(f.board->getDiceButton()));
        f.h.stepSeconds(wait);
        // The result is left unchecked because the tap may be refused; what counts is that the
        // board is still there a second later.
        f.h.tap(f.board->getCloseButton());
        f.h.stepSeconds(1.0);
        ASSERT_NE(f.board->getParent(), nullptr) << "the board stays for the move";
        f.h.stepSeconds(8.0);
        EXPECT_EQ(LayerMonopoly::getUserPos(), 18);
        // The flight pays like walking: 4 + 12 = 16 steps, so 2960 to 3424.
        EXPECT_GE(LayerMonopoly::getCash(), 16 * 185);
        EXPECT_LE(LayerMonopoly::getCash(), 16 * 214);
        EXPECT_FALSE(f.board->isMoving());
        // Once landed the board closes.
        ASSERT_TRUE(f.h.tap(f.board->getCloseButton()));
        f.h.stepSeconds(1.0);
        EXPECT_EQ(f.board->getParent(), nullptr);
    }
}

TEST(MonopolyThrowTest, EachCellKindPaysOnLanding) {
    struct Case {
        const char* name;
        int cell; // landed on with a throw of 1 + 1
        GameItem item;
        int gain; // of the item (coins: of the balance)
    };
    const Case cases[] = {
        {"lightning", 1, GameItem::Lightning, 1}, {"coins 9", 9, GameItem::Coins, 1000},
        {"shuffle", 11, GameItem::Shuffle, 1},    {"coins 17", 17, GameItem::Coins, 1500},
        {"rocket", 21, GameItem::Rocket, 1},      {"coins 23", 23, GameItem::Coins, 1500},
        {"plain cell", 2, GameItem::Coins, 0},    {"plain cell 13", 13, GameItem::Coins, 0},
        {"start", 0, GameItem::Coins, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonopolyBoardFixture f([&] {
            // Two dice remain after the throw, so the dice button does not disappear for want of
            // dice.
            store(3, 0, 0, 0);
            // Starts two cells before the target, wrapping where needed: cell 1 is reached from 23
            // and cell 0 from 22.
            setStoredInt("monopoly_user_pos", (c.cell + 22) % 24);
        });
        const int before = ItemManager::getItemCount(c.item);
        seedThrow(1, 1);
        throwAndWalk(f);
        EXPECT_EQ(LayerMonopoly::getUserPos(), c.cell);
        EXPECT_EQ(ItemManager::getItemCount(c.item) - before, c.gain);
        // Nothing may still be pending by now; the coins have to be in the balance.
        EXPECT_EQ(pendingCoins(), 0);
        const int start = c.cell == 0 ? 3000 : 0;
        EXPECT_GE(LayerMonopoly::getCash(), start + 2 * 185);
        EXPECT_LE(LayerMonopoly::getCash(), start + 2 * 214);
        // The start's cash pays for the first building: the player builds before throwing.
        EXPECT_EQ(f.board->getDiceButton()->isVisible(), c.cell != 0);
    }
}

TEST(MonopolyThrowTest, CellTwelveOpensThePickBoxes) {
    MonopolyBoardFixture f([] { store(1, 0, 0, 0); });
    seedThrow(6, 6);
    throwAndWalk(f);
    EXPECT_EQ(LayerMonopoly::getUserPos(), 12);
    // Finding Node_1 first guards the look at the last child, which is where a popup that has just
    // been added stands.
    auto* boxes = f.h.findDeep("Node_1")
                      ? dynamic_cast<LayerMonopolyPickBoxes*>(f.board->getChildren().back().get())
                      : nullptr;
    ASSERT_NE(boxes, nullptr);
    // The popup has to lie above the board's content.
    EXPECT_EQ(boxes->getLocalZOrder(), 1);
}

TEST(MonopolyThrowTest, TheRandomRewardIsStoredAsItsPopupOpens) {
    struct Case {
        int draw;
        int cash, dice, extra;
    };
    // Throw draws: two faces, four dice places, the first step's cash, then the reward.
    const Case cases[] = {{0, 8000, 0, 0}, {1, 0, 1, 0}, {2, 0, 0, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        MonopolyBoardFixture f([] {
            store(1, 0, 0, 0);
            setStoredInt("monopoly_user_pos", 12);
        });
        // Draws 0 and 1 make both faces 1, for two steps from cell 12 to 14. Draw 7 picks the
        // reward, so an added or dropped rand() call in the throw would shift it and break this
        // test.
        seedDraws(8, [&](const std::vector<int>& d) {
            return d[0] % 6 == 0 && d[1] % 6 == 0 && d[7] % 3 == c.draw;
        });
        ASSERT_TRUE(f.h.tap(f.board->getDiceButton()));
        // Waits just past the second step, when the popup has opened but its flight is not over.
        f.h.stepSeconds(1.35 + 0.23 * 2 + 0.05);
        ASSERT_EQ(LayerMonopoly::getUserPos(), 14);
        engine::Node* popup = f.board->getChildByName(LayerMonopoly::kRandomRewardName);
        ASSERT_NE(popup, nullptr);
        engine::Node* panel = popup->getChildByName("panel");
        EXPECT_EQ(f.text(panel->getChildByName("title")), getStringById(306 + c.draw));
        EXPECT_TRUE(panel->getChildByName("reward_" + std::to_string(c.draw + 1))->isVisible());
        // Looks at the next of the three rewards, going round: after reward_3 comes reward_1.
        EXPECT_FALSE(
            panel->getChildByName("reward_" + std::to_string((c.draw + 1) % 3 + 1))->isVisible());
        // Already the player's: the flight only shows it.
        EXPECT_GE(LayerMonopoly::getCash(), c.cash + 2 * 185);
        // The throw used the only die, so a die is left only when the reward is one.
        EXPECT_EQ(LayerMonopoly::getDiceCount(), c.dice);
        EXPECT_EQ(LayerMonopoly::getExtraCoins(), c.extra);
        // Its flight, the closing frames, then the controls.
        f.h.stepSeconds(3.0);
        EXPECT_EQ(f.board->getChildByName(LayerMonopoly::kRandomRewardName), nullptr);
        // The label shows +0 when no extra coins were won.
        EXPECT_EQ(f.text(f.h.findDeep("extra_coins")), "+" + std::to_string(c.extra));
        EXPECT_EQ(f.board->getDiceCountText()->getString(), std::to_string(c.dice));
        EXPECT_EQ(f.board->getOutOfDicePanel()->isVisible(), c.dice == 0);
    }
}

} // namespace
