#include "events/minigames/magicpair/LayerMagicPair.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

int LayerMagicPair::endTime = -1;

namespace {

[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMagicPair::endTime = -1; });

constexpr const char* kTicketsKey = "magicpair_run_ticket";
constexpr int kStartTickets = 30;
constexpr const char* kLevelKey = "magicpair_level";
constexpr const char* kFinishKey = "magicpair_level_finish";
constexpr const char* kShowTimeKey = "magicpair_run_showtime";
// The first 14 seconds of a run open the screen without tickets.
constexpr int kFreshRunLeft = LayerMagicPair::kRunLength - 14;
constexpr long long kAutoShowGap = 900;

int cycleCost() {
    int sum = 0;
    for (int cost : LayerMagicPair::stageCosts) {
        sum += cost;
    }
    return sum;
}

// Pays stages from..8 while the tickets last; returns the first cost not covered, or 0.
int payStages(int from, int& tickets, int& count) {
    for (int stage = from; stage <= LayerMagicPair::kStages; ++stage) {
        const int cost = LayerMagicPair::stageCost(stage);
        if (tickets < cost) {
            return cost;
        }
        tickets -= cost;
        ++count;
    }
    return 0;
}

} // namespace

MagicPairPlayable magicPairPlayableLevels(int tickets, int stage) {
    int t = std::max(tickets, 0);
    int count = 0;
    int nextCost = stage <= LayerMagicPair::kStages ? payStages(std::max(stage, 1), t, count) : 0;
    if (nextCost == 0) {
        // Whole cycles at once, so a large balance costs no long walk.
        const int cycles = t / cycleCost();
        count += cycles * LayerMagicPair::kStages;
        t -= cycles * cycleCost();
        nextCost = payStages(1, t, count);
    }
    return {static_cast<float>(count), static_cast<float>(t), static_cast<float>(nextCost)};
}

int LayerMagicPair::getLeftTime() {
    return eventLeftTime(endTime, "magicpair_run_endtime", kRunLength);
}

void LayerMagicPair::resetData() {
    setStoredInt(kLevelKey, 1);
    setStoredInt(kFinishKey, 0);
}

int LayerMagicPair::stageCost(int stage) {
    if (stage < 1 || stage > kStages) {
        return stageCosts.back();
    }
    return stageCosts[static_cast<std::size_t>(stage - 1)];
}

int LayerMagicPair::getTickets() {
    return std::max(getStoredInt(kTicketsKey, kStartTickets), 0);
}

void LayerMagicPair::addTickets(int n) {
    const long long tickets = static_cast<long long>(getTickets()) + n;
    setStoredInt(kTicketsKey, static_cast<int>(std::clamp<long long>(tickets, 0, INT_MAX)));
}

int LayerMagicPair::getLevel() {
    return getStoredInt(kLevelKey, 1);
}

int LayerMagicPair::getLevelCost() {
    return stageCost(getLevel());
}

bool LayerMagicPair::hasEnoughTickets() {
    return getTickets() >= getLevelCost();
}

MagicPairPlayable LayerMagicPair::getPlayableLevels() {
    return magicPairPlayableLevels(getTickets(), getLevel());
}

bool LayerMagicPair::isLevelFinished() {
    return getStoredInt(kFinishKey, 0) != 0;
}

void LayerMagicPair::setLevelFinished(bool finished) {
    setStoredInt(kFinishKey, finished ? 1 : 0);
}

bool LayerMagicPair::shouldAutoShow() {
    const int left = getLeftTime();
    const bool freshRun = left >= kFreshRunLeft && left <= kRunLength;
    if (!freshRun && !(left > 0 && hasEnoughTickets())) {
        return false;
    }
    const int shown = getStoredInt(kShowTimeKey, 0);
    return shown == 0 || static_cast<long long>(nowSeconds()) - shown > kAutoShowGap;
}

void LayerMagicPair::markShown() {
    setStoredInt(kShowTimeKey, nowSeconds());
}

void LayerMagicPair::refreshView() {
    ++refreshCount;
}
