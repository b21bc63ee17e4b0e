#pragma once

// What a season of play must keep, read straight from the store and the running game: balances
// that never go negative, pending credits that have settled at a quiet point, event windows that
// are either over or running, and no missing resource. Each check returns one line per fault.

#include <string>
#include <vector>

namespace SeasonInvariants {

/// Coins, stars, lives and every item count (boosters, dice, tickets) as stored: none below 0.
std::vector<std::string> checkBalances();
/// Every registered kind's pending credit is 0 (call only where no fly is in the air).
std::vector<std::string> checkSettled();
/// Every event whose end time was stored has ended, or runs and ends within one run length.
std::vector<std::string> checkEvents();
/// No resource the game asked for was missing.
std::vector<std::string> checkResources();
/// The balances a relaunch must find as a run left them: coins, stars and every item count but the
/// timed ones, each with what is still pending for it.
std::string ledger();
/// All of the above.
std::vector<std::string> checkQuietPoint();

} // namespace SeasonInvariants
