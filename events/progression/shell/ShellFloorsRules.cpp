/*
 * Computes the shell floors' prices, rolls, bank amounts and positions without touching stored
 * state: callers pass in the clock, bank and floors and get the results back. A pick takes two
 * steps, as shellRollRewards fills four shells and shellPlaceGhost then overwrites one. The top
 * bonus and the claim share shellRewardValue, and coin sums are clamped to 0..INT32_MAX.
 */
#include "events/progression/shell/ShellFloorsRules.h"

#include "engine/Diagnostics.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kBankMinLength = 23;
constexpr int kFirstProtectedFloors = 4;
constexpr int kProtectedAfterMeeting = 2;

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT32_MAX));
}

// The kinds whose label reads "x<n>" and those that read "<n>min".
bool countedKind(int kind) {
    return (kind >= 2 && kind <= 7) || kind == 12;
}

bool minutesKind(int kind) {
    return kind == 1 || (kind >= 8 && kind <= 11);
}

// C++ remainders keep the dividend's sign, so a negative value needs the second step: -3 by 4
// gives -3, then 1.
int positiveModulo(int value, int divisor) {
    return ((value % divisor) + divisor) % divisor;
}

} // namespace

// --- prices ----------------------------------------------------------------------------------

int shellStartPrice(int tickets) {
    if (tickets >= kShellFullTickets) {
        return 0;
    }
    return clampToInt((int64_t{kShellFullTickets} - tickets) * kShellTicketPrice);
}

int shellContinuePrice(int treatIdx) {
    const int i = std::clamp(treatIdx, 0, 10);
    return kShellTreatCosts[static_cast<std::size_t>(i)] * 100;
}

// --- the pick --------------------------------------------------------------------------------

ShellRewards shellRollRewards(int now) {
    ShellRewards rewards{};
    for (int& kind : rewards) {
        kind = std::rand() % kShellKinds;
        // A quarter of the rolls in the first half of every ten seconds are timed boosters.
        if (std::rand() % 100 <= 24 && positiveModulo(now, 10) <= 4) {
            // Gives 9..12, so a 12 drawn here can still be swapped by the next check.
            kind = 9 + std::rand() % 4;
        }
        // Half the rockets and shuffles become one of the level-start boosters.
        if ((kind == 12 || kind == 7) && std::rand() % 100 <= 49) {
            kind = 2 + std::rand() % 4;
        }
    }
    return rewards;
}

// pick must be 0..3, since it can become the index written in rewards. Later rules override
// earlier ones: the clock chooses a shell, two protections move it off the pick, and the forced
// meeting puts it back.
ShellGhost shellPlaceGhost(ShellRewards& rewards, int pick, int floor, int ghostFloor, int now) {
    const int m = std::min(floor, kShellTopFloor);
    const int64_t sinceMeeting = int64_t{m} - ghostFloor;
    int ghost = positiveModulo(now, kShellCount);
    const int next = (pick + 1) % kShellCount;
    if (floor < kFirstProtectedFloors && ghost == pick) {
        ghost = next;
    }
    if (sinceMeeting <= kProtectedAfterMeeting && ghost == pick) {
        ghost = next;
    }
    // The higher the floor, the sooner the ghost is forced under the pick after a meeting.
    const int threshold = std::rand() % 3 + 5 - (m + 5) / 10;
    // The threshold is 5..7 at m = 0 and 2..4 at m = 29. On floor 29 with ghostFloor 27 and a draw
    // of 0, distance 2 is protected above yet reaches threshold 2, so the ghost still meets the
    // pick.
    if (sinceMeeting >= threshold) {
        ghost = pick;
    }
    rewards[static_cast<std::size_t>(ghost)] = kShellGhost;
    return {ghost, ghost == pick};
}

// --- the bank --------------------------------------------------------------------------------

std::string shellBankText(const ShellBank& bank) {
    return joinConfigString(std::vector<int>(bank.begin(), bank.end()));
}

ShellBank shellParseBank(const std::string& text) {
    ShellBank bank{};
    if (text.empty()) {
        return bank;
    }
    // Thirteen one-digit counts with 12 separators already take 25 characters, so text below 23 is
    // not parsed; longer text must still yield 13 values.
    const std::vector<int> values =
        text.size() < kBankMinLength ? std::vector<int>{} : parseConfigString(text, 0, kShellKinds);
    if (values.size() < static_cast<std::size_t>(kShellKinds)) {
        engine::Diagnostics::report("store", "shell_rewards", "not a bank of 13 counts: " + text);
        return bank;
    }
    for (int i = 0; i < kShellKinds; ++i) {
        const int count = values[static_cast<std::size_t>(i)];
        if (count < 0) {
            engine::Diagnostics::report("store", "shell_rewards", "negative count read as 0");
        }
        bank[static_cast<std::size_t>(i)] = std::max(count, 0);
    }
    return bank;
}

int shellRewardValue(int kind, int count) {
    if (kind < 0 || kind >= kShellKinds) {
        return 0;
    }
    return clampToInt(int64_t{count} * kShellRewardWorth[static_cast<std::size_t>(kind)]);
}

std::string shellRewardLabel(int kind, int value) {
    if (countedKind(kind)) {
        return "x" + std::to_string(value);
    }
    return std::to_string(value) + (minutesKind(kind) ? "min" : "");
}

int shellApplyTopBonus(ShellBank& bank, int floor) {
    if (floor <= kShellTopFloor - 1) {
        return -1;
    }
    // Two banked coin counts show 2 * 1500 + 100000 = 103000, the sum shellClaimCoins pays for
    // them at the top.
    const int shown = clampToInt(int64_t{shellRewardValue(0, bank[0])} + kShellTopBonus);
    bank[0] = std::max(bank[0], 1);
    return shown;
}

int shellClaimCoins(const ShellBank& bank, int floor) {
    const int64_t bonus = floor > kShellTopFloor - 1 ? kShellTopBonus : 0;
    return clampToInt(shellRewardValue(0, bank[0]) + bonus);
}

int shellBankedKinds(const ShellBank& bank) {
    return static_cast<int>(std::count_if(bank.begin(), bank.end(), [](int n) { return n > 0; }));
}

// --- geometry --------------------------------------------------------------------------------

engine::Vec2 shellScrollPosition(int floorIndex) {
    constexpr float kFloorStep = 35.21f;
    constexpr float kTopY = -568.57f;
    if (floorIndex <= 7) {
        return {0.0f, 0.0f};
    }
    if (floorIndex <= 22) {
        // Floor 8 gives -2 * 35.21 = -70.42 and floor 22 gives -563.36, just short of kTopY.
        return {0.0f, static_cast<float>(6 - floorIndex) * kFloorStep};
    }
    return {0.0f, kTopY};
}

engine::Vec2 shellRewardSlotPosition(int a, int b, int c, int n) {
    constexpr int kRowPlaces = 6;
    // An even row has no middle slot, so it shifts by half a spacing: 4 slots at b = 100 stand at
    // -150, -50, 50 and 150. n - 6 has the parity of n, so the shift suits the second row too.
    const int half = n % 2 == 0 ? b / 2 : 0;
    if (n <= kRowPlaces) {
        return {static_cast<float>((a - n / 2) * b + half), -257.0f};
    }
    // The added term centres the full row of six: n = 8 and b = 100 run from -250 to 250. The two
    // rows stand c + 35 above and below the single row's -257.
    if (a < kRowPlaces) {
        return {static_cast<float>((a - n / 2) * b + ((n - kRowPlaces) * b) / 2 + half),
                static_cast<float>(c - 222)};
    }
    return {static_cast<float>((a - (n - kRowPlaces) / 2 - kRowPlaces) * b + half),
            static_cast<float>(-292 - c)};
}
