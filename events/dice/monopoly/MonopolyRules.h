#pragma once

// The monopoly's rules over plain numbers: the building prices, the tickets that become dice, the
// choice of the board's bottom control, the throw, the walk and what each cell and popup pays. The
// board, its popups and the icon only feed them stored values and draws of rand().

#include "engine/Geometry.h"
#include "foundation/ItemManager.h"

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

// --- the throw and the walk ----------------------------------------------------------------------

inline constexpr int kMonopolyPlaneCell = 6;
inline constexpr int kMonopolyPlaneSteps = 12;
inline constexpr int kMonopolyStartBonus = 3000;
/// Where landing rewards fly, top left (80 points higher on a tall screen).
inline constexpr engine::Vec2 kMonopolyCollectPoint{55.0f, 1220.0f};

/// The two faces of a throw from two draws, the left die's first.
struct MonopolyFaces {
    int left;
    int right;
    int steps() const { return left + right; }
};
MonopolyFaces throwFaces(int leftDraw, int rightDraw);

/// Board cash paid for one step: 185..214.
int stepCash(int draw);

/// The cell after pos on the 24-cell loop.
int nextCell(int pos);

/// What the cell where a walk ends does.
enum class MonopolyLandingKind { Nothing, StartBonus, Item, Coins, RandomReward, Plane, PickBoxes };
struct MonopolyLanding {
    MonopolyLandingKind kind = MonopolyLandingKind::Nothing;
    GameItem item = GameItem::Coins;
    int amount = 0;
    /// The design point its reward flies from.
    engine::Vec2 from{};
};
MonopolyLanding landingAt(int cell);

/// Where a throw of steps from pos comes to rest and how many steps pay cash, the plane's twelve
/// included.
struct MonopolyWalk {
    int end;
    int paidSteps;
};
MonopolyWalk walkFrom(int pos, int steps);

// --- rewards -------------------------------------------------------------------------------------

/// The random-reward popup of cells 3 and 14: a draw picks cash, a die or extra coins.
enum class MonopolyRandomGain { Cash = 0, Die = 1, ExtraCoins = 2 };
struct MonopolyRandomReward {
    MonopolyRandomGain gain;
    int amount;
    int titleRow;
    const char* label;
    /// Where its picture flies in the popup, on a normal and a tall screen.
    engine::Vec2 target;
    engine::Vec2 tallTarget;
};
MonopolyRandomReward randomRewardOf(int draw);

/// A building's three rewards: 2000 coins, a booster of kind draw % 6 and one die.
std::array<Item, 3> buildRewardsOf(int boosterDraw);

/// A pick box's prize kind from its draw: 0..10.
GameItem pickBoxKind(int kindDraw);
/// Kinds 7..10 are minutes of unlimited use: a second draw gives 10..15 of them; others give one.
bool pickBoxTakesAmountDraw(GameItem kind);
int pickBoxAmount(GameItem kind, int amountDraw);
