#pragma once

// The merge mode's rules above the board, as plain functions over plain numbers: the season clock,
// when the merge screen offers itself, which chest button shows, what a chest spawns, the tickets
// turned into chests and the home icon's countdown. SceneMerge, ItemBlueChest, ItemMergeIcon and
// ItemMergeInfoBar read the stored values, call these and act on the answers.

#include <array>

// --- season -------------------------------------------------------------------------------------

constexpr int kMergeUnlockLevel = 23;
/// A season runs 60 days.
constexpr int kMergeSeasonSeconds = 5184000;
/// The next season starts 15 days after the last one ended.
constexpr int kMergePauseSeconds = 1296000;

struct MergeSeasonState {
    /// Seconds left in the running season, -1 while none runs.
    int left = -1;
    /// The call that found this state starts a new season (stores its end, wipes the progress).
    bool startsNew = false;
    bool operator==(const MergeSeasonState&) const = default;
};

/// The season at now for a stored end (0: none stored) and the player's level. An end lying more
/// than a season ahead (the clock set back) starts a new season too.
constexpr MergeSeasonState mergeSeasonState(long long end, long long now, int level) {
    if (level < kMergeUnlockLevel) {
        return {};
    }
    if (end != 0 && now - end < kMergePauseSeconds) {
        if (now >= end) {
            return {};
        }
        if (end - now <= kMergeSeasonSeconds) {
            return {static_cast<int>(end - now), false};
        }
    }
    return {kMergeSeasonSeconds, true};
}

// --- auto-show ----------------------------------------------------------------------------------

constexpr int kMergeTicketsPerChest = 15;
constexpr int kMergeAutoShowChests = 5;
constexpr int kMergeAutoShowGapSeconds = 540;

/// The merge screen offers itself while a season runs, at least five kind-0 chests wait (the stored
/// ones and those the stored tickets make) and it never opened or opened more than 540 s ago.
constexpr bool mergeShouldAutoShow(int left, int chests0, int tickets, long long shownAt,
                                   long long now) {
    if (left <= 0) {
        return false;
    }
    const long long chests = static_cast<long long>(chests0) + tickets / kMergeTicketsPerChest;
    if (chests < kMergeAutoShowChests) {
        return false;
    }
    return shownAt == 0 || now - shownAt > kMergeAutoShowGapSeconds;
}

// --- chests -------------------------------------------------------------------------------------

constexpr int kMergeChestKinds = 3;

/// The button of a kind shows while it is the best kind owned: kind 2 while any of kind 2 are
/// left, kind 1 while any of kind 1 and none of kind 2, kind 0 otherwise (also with none left).
constexpr bool mergeChestButtonShown(int kind, int count1, int count2) {
    switch (kind) {
    case 2:
        return count2 > 0;
    case 1:
        return count1 > 0 && count2 <= 0;
    case 0:
        return count1 <= 0 && count2 <= 0;
    default:
        return false;
    }
}

struct MergeChestSpawn {
    int count = 0;
    int maxLevel = 0;
};

/// What one chest of each kind spawns on the board.
inline constexpr std::array<MergeChestSpawn, kMergeChestKinds> mergeChestSpawns{{
    {6, 3},
    {7, 7},
    {6, 9},
}};

/// The chests that tickets make (every 15 tickets one chest of kind 0); none for fewer.
constexpr int mergeChestsFromTickets(int tickets) {
    return tickets > 0 ? tickets / kMergeTicketsPerChest : 0;
}

// --- home icon ----------------------------------------------------------------------------------

/// From more than a day left the icon shows the days begun (s / 86400 + 1) instead of a countdown;
/// 0 when the countdown shows.
constexpr int mergeIconDays(int left) {
    return left > 86400 ? left / 86400 + 1 : 0;
}

/// A bubble's countdown as the info bar shows it: 0 when none, run out or above a minute.
constexpr int mergeBubbleCountdown(int secondsLeft) {
    return secondsLeft < 0 || secondsLeft > 60 ? 0 : secondsLeft;
}
