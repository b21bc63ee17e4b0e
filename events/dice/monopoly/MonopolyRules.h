#pragma once

// The monopoly's rules over plain numbers: the building prices, the tickets that become dice and
// the choice of the board's bottom control. The board and the icon only feed them stored values.

#include <array>
#include <optional>

inline constexpr int kMonopolyBuildings = 12;
inline constexpr int kMonopolyCells = 24;
inline constexpr int kTicketsPerRound = 12;
inline constexpr int kDicePerTicketRound = 3;

/// Board-cash price of each building, in the order they are bought.
inline constexpr std::array<int, kMonopolyBuildings> buildCost = {
    3000, 8000, 8000, 8000, 10000, 10000, 10000, 13000, 13000, 13000, 18000, 25000};

/// value + n kept within 0..INT_MAX: a cost never takes a counter below zero.
int addCounter(int value, long long n);

/// The price of the next building, or none once all twelve stand (or built is out of range).
std::optional<int> nextBuildCost(int built);

/// Dice and tickets after opening the board: every 12 tickets make 3 dice.
struct MonopolyDiceTickets {
    int dice;
    int tickets;
};
MonopolyDiceTickets convertTickets(int dice, int tickets);

/// The dice the player holds once the board has converted the tickets.
int diceWaiting(int dice, int tickets);

/// Which of the three bottom controls shows.
enum class MonopolyControl { DiceButton, BuildBoard, OutOfDice };

/// What the board stands on.
struct MonopolyBottomState {
    int dice;
    int cash;
    int built;
};

/// The control refreshButtons leaves standing: no dice shows the out-of-dice panel; otherwise the
/// build board while the cash pays for the next building, else the dice button.
MonopolyControl chooseBottomControl(const MonopolyBottomState& state);
/// What refreshButtons plays to reach the chosen control from the controls shown now.
struct MonopolyControlSteps {
    bool panelComes = false;
    bool panelGoes = false;
    bool diceButtonComes = false;
    bool diceButtonGoes = false;
};
MonopolyControlSteps controlSteps(const MonopolyBottomState& state, bool panelShown,
                                  bool diceButtonShown);
/// The build board glows when the cash pays for the next building.
bool buildBoardGlows(int cash, int built);
