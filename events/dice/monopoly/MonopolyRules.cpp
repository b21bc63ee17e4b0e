#include "events/dice/monopoly/MonopolyRules.h"

#include <algorithm>
#include <climits>

int addCounter(int value, long long n) {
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
    const long long gained =
        static_cast<long long>(tickets / kTicketsPerRound) * kDicePerTicketRound;
    return {addCounter(dice, gained), tickets % kTicketsPerRound};
}

int diceWaiting(int dice, int tickets) {
    return convertTickets(std::max(dice, 0), std::max(tickets, 0)).dice;
}

MonopolyControl chooseBottomControl(const MonopolyBottomState& state) {
    if (state.dice <= 0) {
        return MonopolyControl::OutOfDice;
    }
    return buildBoardGlows(state.cash, state.built) ? MonopolyControl::BuildBoard
                                                    : MonopolyControl::DiceButton;
}

bool buildBoardGlows(int cash, int built) {
    const std::optional<int> cost = nextBuildCost(built);
    return cost && cash >= *cost;
}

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
