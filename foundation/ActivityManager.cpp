#include "foundation/ActivityManager.h"

#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

int ActivityManager::min = 0;
int ActivityManager::max = 0;
std::vector<int> ActivityManager::runningList;
const bool ActivityManager::runningReset = registerStaticsReset([] { runningList.clear(); });

namespace {

constexpr const char* kRunCountsKey = "activities_valid";
// The events started by tryStart; the tournament keeps its own test.
constexpr int kMaxRunning = 4;
// Run counts more than this far ahead of the slowest event wait for the others to catch up.
constexpr int kMaxRunLead = 2;
// Types 0 to 7 set the balance minimum.
constexpr int kBalanceTypes = 8;

struct EventRule {
    int minLevel;
    int runLength;
    int cooldown;
    const char* endKey;
};

// Indexed by EActivitiesType; the tournament's row only lists it as running. Each event's own
// code registers the hooks the pass calls.
constexpr std::array<EventRule, kActivityCount> kRules = {{
    {31, 172800, 0, "tournament_endtime"},
    {3000, 172800, 604800, "monkey_run_endtime"},
    {31, 172800, 691200, "magicpair_run_endtime"},
    {31, 259200, 604800, "shell_endTime"},
    {29, 432000, 691200, "monopoly_endTime"},
    {26, 172800, 432000, "jackpot_endTime"},
    {31, 432000, 518400, "dream_endTime"},
    {31, 86400, 432000, "treasure_wheel_endtime"},
    {31, 86400, 432000, "wish_wheel_endtime"},
    {31, 86400, 432000, "treasure_express_endtime"},
    {31, 172800, 432000, "magical_sale_endtime"},
    {31, 86400, 432000, "flower_sale_endtime"},
    {31, 86400, 432000, "jigsaw_endtime"},
    {31, 432000, 432000, "asiajourney_endtime"},
    {31, 172800, 432000, "wonder_deals_endtime"},
}};

std::array<ActivityHooks, kActivityCount>& registeredHooks() {
    static std::array<ActivityHooks, kActivityCount> hooks{};
    return hooks;
}

// The order in which the running events are listed.
constexpr std::array<int, kActivityCount> kCollectOrder = {0, 7, 1,  2,  3,  4,  5, 6,
                                                           8, 9, 10, 11, 12, 13, 14};

// Slot 0 is the tournament, slot 1 the wheel, slots 2 to 7 types 1 to 6, the rest as numbered.
constexpr int typeOfSlot(int slot) {
    if (slot == 1) {
        return kActivityTreasureWheel;
    }
    if (slot >= 2 && slot <= 7) {
        return slot - 1;
    }
    return slot;
}

bool canEverStart(int type) {
    return kRules[type].minLevel <= LevelDataManager::kLastLevel;
}

std::string storedRunCounts() {
    return engine::KeyValueStore::instance().getString(kRunCountsKey);
}

// An event runs at most once a day, so no count comes near this; one stored below 0 would hold
// every other event back until they had caught up with it.
constexpr int kMaxRunCount = 1'000'000;

int runCountInRange(int count) {
    return count >= 0 && count <= kMaxRunCount ? count : 0;
}

// The stored run counts, each out of range read as 0 (reported when report is set).
std::vector<int> readRunCounts(std::size_t fillTo, bool report) {
    std::vector<int> counts = parseConfigString(storedRunCounts(), fillTo);
    for (int& count : counts) {
        if (count != runCountInRange(count) && report) {
            engine::Diagnostics::report("store", kRunCountsKey,
                                        "run count " + std::to_string(count) + " read as 0");
        }
        count = runCountInRange(count);
    }
    return counts;
}

} // namespace

int readStoredEndTime(const std::string& key) {
    const double stored = engine::KeyValueStore::instance().getDouble(key, 0.0);
    if (!std::isfinite(stored)) {
        return 0;
    }
    return static_cast<int>(std::clamp<double>(std::trunc(stored), INT_MIN, INT_MAX));
}

void storeEndTime(const std::string& key, int endTime) {
    engine::KeyValueStore::instance().setDouble(key, endTime);
}

int eventLeftTime(int& endTimeCache, const std::string& key, int runLength) {
    if (endTimeCache == -1) {
        endTimeCache = readStoredEndTime(key);
    }
    const int64_t left = int64_t{endTimeCache} - nowSeconds();
    return left >= 1 && left <= runLength ? static_cast<int>(left) : -1;
}

void ActivityManager::registerHooks(EActivitiesType type, const ActivityHooks& hooks) {
    if (type >= 0 && type < kActivityCount) {
        registeredHooks()[type] = hooks;
    }
}

const ActivityHooks& ActivityManager::hooksOf(int type) {
    static const ActivityHooks none{};
    return type >= 0 && type < kActivityCount ? registeredHooks()[type] : none;
}

void ActivityManager::init() {
    beginPass();
    startDueEvents();
}

void ActivityManager::beginPass() {
    runningList.clear();
    computeBalance();
    collectRunning();
}

// Only the events that can start at all set the minimum: one that never runs would otherwise
// hold every other event back for good after three runs.
void ActivityManager::computeBalance() {
    const std::vector<int> counts = readRunCounts(0, true);
    max = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    min = INT_MAX;
    const int balanced = std::min<int>(kBalanceTypes, static_cast<int>(counts.size()));
    for (int type = 0; type < balanced; ++type) {
        if (canEverStart(type)) {
            min = std::min(min, counts[type]);
        }
    }
    min = min == INT_MAX ? 0 : std::min(min, max);
}

void ActivityManager::collectRunning() {
    for (int type : kCollectOrder) {
        const ActivityHooks& hooks = hooksOf(type);
        if (hooks.getLeftTime != nullptr && hooks.getLeftTime() > 0) {
            addRunning(type);
        }
    }
}

void ActivityManager::startDueEvents() {
    // One reading of the second keeps the rotation fixed for the whole pass.
    const int second = currentSecond();
    for (int i = 0; i < kActivityCount; ++i) {
        const int type = typeOfSlot((i + second) % kActivityCount);
        const ActivityHooks& hooks = hooksOf(type);
        if (type == kActivityTournament) {
            if (hooks.startIfDue != nullptr && hooks.startIfDue()) {
                countRun(kActivityTournament);
                addRunning(kActivityTournament);
                if (hooks.reset != nullptr) {
                    hooks.reset();
                }
            }
            continue;
        }
        // An event whose code is not wired in has nothing to run.
        if (hooks.getLeftTime == nullptr) {
            continue;
        }
        const EventRule& rule = kRules[type];
        if (!tryStart(type, rule.minLevel, rule.runLength, rule.cooldown)) {
            continue;
        }
        addRunning(type);
        if (hooks.reset != nullptr) {
            hooks.reset();
        }
    }
}

int ActivityManager::getRunCount(int type) {
    if (type < 0 || type >= kActivityCount) {
        return 0;
    }
    return readRunCounts(kActivityCount, false)[static_cast<std::size_t>(type)];
}

// The other entries are kept as the text they are; a missing one is written empty.
void ActivityManager::countRun(int type) {
    if (type < 0 || type >= kActivityCount) {
        return;
    }
    std::vector<std::string> pieces = splitString(storedRunCounts(), "*");
    pieces.resize(kActivityCount);
    const int count = runCountInRange(parseConfigString(pieces[type], 1)[0]);
    pieces[type] = std::to_string(count == INT_MAX ? count : count + 1);
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        text += (i == 0 ? "" : "*") + pieces[i];
    }
    engine::KeyValueStore::instance().setString(kRunCountsKey, text);
}

bool ActivityManager::tryStart(int type, int minLevel, int runLength, int cooldown) {
    if (type <= kActivityTournament || type >= kActivityCount) {
        return false;
    }
    const EventRule& rule = kRules[type];
    const int64_t end = readStoredEndTime(rule.endKey);
    const int64_t now = nowSeconds();
    if (int64_t{getRunCount(type)} - min > kMaxRunLead) {
        return false;
    }
    if (LevelDataManager::getLevel() < minLevel || runningList.size() >= kMaxRunning) {
        return false;
    }
    // The cooldown counts from the end of the last run; a run that has not ended refuses too.
    if (end != 0 && now - end < cooldown && (now >= end || end - now <= cooldown)) {
        return false;
    }
    const int newEnd = static_cast<int>(std::min<int64_t>(now + runLength, INT_MAX));
    if (int* cache = hooksOf(type).endTime) {
        *cache = newEnd;
    }
    countRun(type);
    storeEndTime(rule.endKey, newEnd);
    return true;
}

bool ActivityManager::isRunning(int type) {
    return std::find(runningList.begin(), runningList.end(), type) != runningList.end();
}

int ActivityManager::leftTimeOf(int type) {
    const ActivityHooks& hooks = hooksOf(type);
    return hooks.getLeftTime != nullptr ? hooks.getLeftTime() : -1;
}

const char* ActivityManager::endKeyOf(int type) {
    return type >= 0 && type < kActivityCount ? kRules[type].endKey : nullptr;
}

int ActivityManager::runLengthOf(int type) {
    return type >= 0 && type < kActivityCount ? kRules[type].runLength : 0;
}

int ActivityManager::minLevelOf(int type) {
    return type >= 0 && type < kActivityCount ? kRules[type].minLevel : 0;
}

void ActivityManager::addRunning(int type) {
    if (!isRunning(type)) {
        runningList.push_back(type);
    }
}
