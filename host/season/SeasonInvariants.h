#pragma once

// What a season of play must keep, read straight from the store and the running game: balances
// that never go negative, pending credits that have settled at a quiet point, event windows that
// are either over or running, and no missing resource. Each check returns one line per fault.

#include <map>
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
/// The stored balances a launch must keep, read raw: coins, stars and the inventory's counts, each
/// with its pending credit, by key (a balance not stored yet is left out).
std::map<std::string, long long> storedBalances();
/// One line per balance stored before that differs now (what a launch lost or paid twice).
std::vector<std::string> compareBalances(const std::map<std::string, long long>& before);
/// All of the above.
std::vector<std::string> checkQuietPoint();

} // namespace SeasonInvariants
