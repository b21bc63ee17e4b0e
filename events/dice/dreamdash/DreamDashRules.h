#pragma once

// The dream dash's rules over plain values, apart from the keys and screens that use them.

constexpr int kDreamDashTicketsPerBar = 12;
constexpr int kDreamDashDicePerBar = 3;

/// Whether the event opens by itself: in the run's first 15 s or with exactly a full bar of
/// tickets, and more than 1020 s after the last showing (0: never shown). left is -1 outside
/// the run.
bool dreamDashAutoShows(int left, int tickets, int shownAt, int now);
/// The dice held plus those the waiting tickets will become.
int dreamDashDiceShown(int dice, int tickets);
