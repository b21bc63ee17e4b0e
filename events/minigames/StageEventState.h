#pragma once

// The stored state the magic pair and the monkey run each keep under their own keys: tickets
// (a stored negative value reads as 0), the current stage and its cost, and the automatic
// opening of the event's screen.

/// Adds n to the tickets stored under key (a negative store counts as 0), clamped to
/// 0..INT32_MAX; shared by the mini-games that count tickets.
void addStoredTickets(const char* key, int startTickets, int n);
/// The tickets stored under key, a negative value read as 0.
int storedTickets(const char* key, int startTickets);

struct StageEventKeys {
    const char* tickets;
    int startTickets;
    const char* level;
    const char* showTime;
    int runLength;
    /// Seconds after a showing before the screen opens by itself again.
    int autoShowGap;
};

class StageEventState {
public:
    explicit constexpr StageEventState(const StageEventKeys& keys) : keys_(keys) {}

    int tickets() const { return storedTickets(keys_.tickets, keys_.startTickets); }
    void addTickets(int n) const { addStoredTickets(keys_.tickets, keys_.startTickets, n); }
    int level() const;
    /// The current stage's cost (a stage outside 1..8 costs 38).
    int levelCost() const;
    bool hasEnoughTickets() const { return tickets() >= levelCost(); }
    /// In the run's first 14 s (left 172786..172800), or running with the current stage's
    /// tickets; and never shown, or shown more than the gap ago.
    bool shouldAutoShow(int left) const;

private:
    StageEventKeys keys_;
};
