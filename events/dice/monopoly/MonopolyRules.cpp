/*
 * Works out the monopoly's outcomes from plain arguments, with no stored state and no random draws
 * of its own, so equal inputs give equal results. Ticket conversion feeds the dice counts, the
 * price lookup feeds the choice of bottom control, and single-cell steps make up a walk. Draws are
 * reduced by remainder before std::abs, which therefore never meets INT_MIN.
 */
#include "events/dice/monopoly/MonopolyRules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

int addCounter(int value, long long n) {
    // Added in 64 bits, so the sum is clamped before it is narrowed: 100 with -300 gives 0, and
    // INT_MAX with 1 stays INT_MAX.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + n, 0, INT_MAX));
}

std::optional<int> nextBuildCost(int built) {
    if (built < 0 || built >= kMonopolyBuildings) {
        return std::nullopt;
    }
    return buildCost[static_cast<std::size_t>(built)];
}

MonopolyDiceTickets convertTickets(int dice, int tickets) {
    if (tickets < kTicketsPerRound) {
        return {dice, tickets};
    }
    // Whole rounds become dice and the remainder stays as tickets: 2 dice and 29 tickets give 8
    // dice and 5 tickets.
    const long long gained =
        static_cast<long long>(tickets / kTicketsPerRound) * kDicePerTicketRound;
    return {addCounter(dice, gained), tickets % kTicketsPerRound};
}

int diceWaiting(int dice, int tickets) {
    return convertTickets(std::max(dice, 0), std::max(tickets, 0)).dice;
}

MonopolyControl chooseBottomControl(const MonopolyBottomState& state) {
    // Dice are tested first, so with none left the panel wins even when the cash would pay for a
    // building.
    if (state.dice <= 0) {
        return MonopolyControl::OutOfDice;
    }
    return buildBoardGlows(state.cash, state.built) ? MonopolyControl::BuildBoard
                                                    : MonopolyControl::DiceButton;
}

bool buildBoardGlows(int cash, int built) {
    const std::optional<int> cost = nextBuildCost(built);
    // Once the twelfth building stands there is no price, and no amount of cash makes the board
    // glow.
    return cost && cash >= *cost;
}

// Compares the target with what is shown, so a control already in its right state gets no step.
// Running out of dice with the dice button up sets panelComes and diceButtonGoes.
MonopolyControlSteps controlSteps(const MonopolyBottomState& state, bool panelShown,
                                  bool diceButtonShown) {
    const MonopolyControl target = chooseBottomControl(state);
    MonopolyControlSteps steps;
    steps.panelComes = target == MonopolyControl::OutOfDice && !panelShown;
    steps.panelGoes = target != MonopolyControl::OutOfDice && panelShown;
    // While the cash pays for a building the player builds before throwing again.
    steps.diceButtonComes = target == MonopolyControl::DiceButton && !diceButtonShown;
    steps.diceButtonGoes = target != MonopolyControl::DiceButton && diceButtonShown;
    return steps;
}

MonopolyFaces throwFaces(int leftDraw, int rightDraw) {
    auto face = [](int draw) { return std::abs(draw % 6) + 1; };
    return {face(leftDraw), face(rightDraw)};
}

int stepCash(int draw) {
    return std::abs(draw % 30) + 185;
}

int nextCell(int pos) {
    // Adding the cell count before the second remainder brings a negative pos into range too: 23
    // and -1 both lead to 0.
    return ((pos % kMonopolyCells) + kMonopolyCells + 1) % kMonopolyCells;
}

MonopolyLanding landingAt(int cell) {
    using K = MonopolyLandingKind;
    switch (cell) {
    case 0:
        return {K::StartBonus, GameItem::Coins, kMonopolyStartBonus, {}};
    case 1:
        return {K::Item, GameItem::Lightning, 1, {319.23f, 474.14f}};
    case 3:
    // The amount is 0 because randomRewardOf() settles the gain from a draw.
    case 14:
        return {K::RandomReward, GameItem::Coins, 0, {}};
    case kMonopolyPlaneCell:
        return {K::Plane, GameItem::Coins, 0, {}};
    case 9:
        return {K::Coins, GameItem::Coins, 1000, {275.33f, 717.35f}};
    case 11:
        return {K::Item, GameItem::Shuffle, 1, {359.72f, 763.68f}};
    case 12:
        return {K::PickBoxes, GameItem::Coins, 0, {}};
    case 17:
        return {K::Coins, GameItem::Coins, 1500, {584.0f, 650.0f}};
    case 21:
        return {K::Item, GameItem::Rocket, 1, {501.25f, 530.42f}};
    case 23:
        return {K::Coins, GameItem::Coins, 1500, {406.0f, 468.0f}};
    default:
        return {};
    }
}

MonopolyWalk walkFrom(int pos, int steps) {
    int end = pos;
    for (int i = 0; i < steps; ++i) {
        end = nextCell(end);
    }
    // Only ending on the plane cell counts, not passing it. From 20, 10 steps reach 6, so the walk
    // goes on to 18 and pays 22 steps.
    if (end == kMonopolyPlaneCell) {
        for (int i = 0; i < kMonopolyPlaneSteps; ++i) {
            end = nextCell(end);
        }
        return {end, steps + kMonopolyPlaneSteps};
    }
    return {end, steps};
}

MonopolyRandomReward randomRewardOf(int draw) {
    static constexpr std::array<MonopolyRandomReward, 3> kRewards{{
        {MonopolyRandomGain::Cash, 8000, 306, "8000", {-67.0f, 475.0f}, {-67.0f, 555.0f}},
        {MonopolyRandomGain::Die, 1, 307, "+1", {213.42f, -500.0f}, {213.42f, -580.0f}},
        {MonopolyRandomGain::ExtraCoins, 5000, 308, "+5000", {186.0f, 590.04f}, {186.0f, 670.04f}},
    }};
    return kRewards[static_cast<std::size_t>(std::abs(draw % 3))];
}

// The booster draw picks among item kinds 0..5.
std::array<Item, 3> buildRewardsOf(int boosterDraw) {
    return {{{GameItem::Coins, 2000},
             {GameItem(std::abs(boosterDraw % 6)), 1},
             {GameItem::MonopolyDice, 1}}};
}

GameItem pickBoxKind(int kindDraw) {
    return GameItem(std::abs(kindDraw % 11));
}

bool pickBoxTakesAmountDraw(GameItem kind) {
    return kind >= GameItem::UnlimitedLightning && kind <= GameItem::UnlimitedBucketTiles;
}

int pickBoxAmount(GameItem kind, int amountDraw) {
    // A draw of 17 leaves 5 and gives 15. For single-use kinds the draw is ignored.
    return pickBoxTakesAmountDraw(kind) ? std::abs(amountDraw % 6) + 10 : 1;
}
