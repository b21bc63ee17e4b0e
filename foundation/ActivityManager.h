#pragma once

// The scheduler of the timed events, and the end-time helpers every event module shares.

#include <string>
#include <vector>

enum EActivitiesType : int {
    kActivityTournament = 0,
    kActivityMonkeyRun = 1,
    kActivityMagicPair = 2,
    kActivityShellFloors = 3,
    kActivityMonopoly = 4,
    kActivityJackpot = 5,
    kActivityDreamDash = 6,
    kActivityTreasureWheel = 7,
    kActivityWishWheel = 8,
    kActivityTreasureExpress = 9,
    kActivityMagicalSale = 10,
    kActivityFlowerSale = 11,
    kActivityJigsaw = 12,
    kActivityJourney = 13,
    kActivityWonderDeals = 14,
};

inline constexpr int kActivityCount = 15;

// An end time is stored as a double; its integer part (clamped to the int range) is what counts.
// 0 when the key is missing or holds no number.
int readStoredEndTime(const std::string& key);
void storeEndTime(const std::string& key, int endTime);
// Fills an event's end-time cache from key while it is -1; answers end − now when that lies in
// 1..runLength, else -1.
int eventLeftTime(int& endTimeCache, const std::string& key, int runLength);

/// What an event's own code gives the scheduler, registered from the game's wiring: its end-time
/// cache, its left time (above 0 while it runs) and its reset at a start. An event without
/// registered hooks never runs.
struct ActivityHooks {
    int* endTime = nullptr;
    int (*getLeftTime)() = nullptr;
    void (*reset)() = nullptr;
    /// The tournament keeps its own start test instead of the rule table's.
    bool (*startIfDue)() = nullptr;
};

class ActivityManager {
public:
    /// Sets an event's hooks (replacing earlier ones; empty hooks remove them). Out-of-range
    /// types are ignored.
    static void registerHooks(EActivitiesType type, const ActivityHooks& hooks);

    // The whole pass: beginPass, then startDueEvents.
    static void init();
    // Empties the running list, computes min and max, and lists the running events.
    static void beginPass();
    static void computeBalance();
    static void collectRunning();
    static void startDueEvents();
    static int getRunCount(int type);
    static void countRun(int type);
    static bool tryStart(int type, int minLevel, int runLength, int cooldown);

    static bool isRunning(int type);
    /// The event's own left time (-1 when it does not run or is not wired in).
    static int leftTimeOf(int type);
    /// The store key of the event's end time and its run length (null and 0 out of range).
    static const char* endKeyOf(int type);
    static int runLengthOf(int type);
    /// Its lowest start level.
    static int minLevelOf(int type);
    static const std::vector<int>& running() { return runningList; }
    static int min;
    static int max;

private:
    static const ActivityHooks& hooksOf(int type);
    static void addRunning(int type);
    static std::vector<int> runningList;
    // A new game (a test's fresh engine) starts with no event running.
    static const bool runningReset;
};
