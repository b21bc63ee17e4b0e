#include "events/dice/dreamdash/DreamDashRules.h"

namespace {

constexpr int kRunLength = 432000;
constexpr int kFirstSeconds = 15;
constexpr int kShowGapSeconds = 1020;

} // namespace

bool dreamDashAutoShows(int left, int tickets, int shownAt, int now) {
    const bool running = left >= 1 && left <= kRunLength;
    const bool justStarted = left >= kRunLength - (kFirstSeconds - 1) && left <= kRunLength;
    const bool fullBar = running && tickets == kDreamDashTicketsPerBar;
    if (!justStarted && !fullBar) {
        return false;
    }
    return shownAt == 0 || static_cast<long long>(now) - shownAt > kShowGapSeconds;
}

int dreamDashDiceShown(int dice, int tickets) {
    const long long shown =
        static_cast<long long>(tickets / kDreamDashTicketsPerBar) * kDreamDashDicePerBar + dice;
    return shown > 0x7fffffff ? 0x7fffffff : static_cast<int>(shown);
}
