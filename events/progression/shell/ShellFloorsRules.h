#pragma once

// The shell floors' rules as plain functions: prices, the shell roll and the ghost's placement
// (over the C library's rand()), the reward bank's text and labels, what a claim pays, and the
// screen's geometry (scroll position and reward slots).

#include "engine/Geometry.h"

#include <array>
#include <string>

inline constexpr int kShellKinds = 13;       ///< reward kinds 0..12 that can be banked
inline constexpr int kShellGhost = 13;       ///< the kind the ghost's shell shows
inline constexpr int kShellCount = 4;        ///< shells per floor
inline constexpr int kShellTopFloor = 29;    ///< floor index of the top
inline constexpr int kShellFullTickets = 10; ///< tickets of a free run
inline constexpr int kShellTicketPrice = 2000;
inline constexpr int kShellTopBonus = 100000;

using ShellBank = std::array<int, kShellKinds>;
using ShellRewards = std::array<int, kShellCount>;

/// Continue prices in hundreds of coins, read at min(continues bought, 10).
inline constexpr std::array<int, 12> kShellTreatCosts{0,   150, 150, 350, 350, 350,
                                                      350, 350, 350, 350, 350, 350};
/// What one banked count of each kind is worth.
inline constexpr ShellBank kShellRewardWorth{1500, 30, 1, 1, 1, 1, 1, 1, 10, 10, 10, 10, 1};

// --- prices ----------------------------------------------------------------------------------

/// Coins a run costs with t stored tickets: 0 from 10 up, else 2000 per missing ticket.
int shellStartPrice(int tickets);
/// Coins the next continue costs after treatIdx bought ones (negative reads 0).
int shellContinuePrice(int treatIdx);

// --- the pick --------------------------------------------------------------------------------

/// The four shells' kinds, drawn in order with rand(); now is the game clock.
ShellRewards shellRollRewards(int now);

/// Where the ghost sits for a pick, and whether it met the pick (then "ghost_floor" becomes the
/// capped floor).
struct ShellGhost {
    int shell;
    bool underPick;
};
/// Places the ghost for the tapped shell on floor f with the stored ghost floor g, drawing the
/// threshold with rand(); marks its shell in rewards as kind 13.
ShellGhost shellPlaceGhost(ShellRewards& rewards, int pick, int floor, int ghostFloor, int now);

// --- the bank --------------------------------------------------------------------------------

/// The 13 counts joined by "*".
std::string shellBankText(const ShellBank& bank);
/// The counts of a stored text: zeros when it is shorter than 23 characters or has fewer than 13
/// pieces; a piece that is no number, or a negative count, reads 0.
ShellBank shellParseBank(const std::string& text);
/// What n counts of a kind are worth (0 for a kind outside 0..12).
int shellRewardValue(int kind, int count);
/// A kind's amount label for a value: "x" in front of counted items, "min" after minutes.
std::string shellRewardLabel(int kind, int value);
/// At the top (floor above 28) a bank without coins shows and pays one coin count: raises
/// bank[0] from 0 to 1 and gives the coin label's value (the coins before raising plus 100000);
/// -1 below the top.
int shellApplyTopBonus(ShellBank& bank, int floor);
/// The coins a claim pays for bank[0] on floor: its worth, with the top bonus above floor 28.
int shellClaimCoins(const ShellBank& bank, int floor);
/// The kinds with a count above 0.
int shellBankedKinds(const ShellBank& bank);

// --- geometry --------------------------------------------------------------------------------

/// The scroll container's position that shows floor index h.
engine::Vec2 shellScrollPosition(int floorIndex);
/// Slot a of n banked kinds, spacing b, offset c: one centred row up to 6, else two rows.
engine::Vec2 shellRewardSlotPosition(int a, int b, int c, int n);
