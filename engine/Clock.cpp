/*
 * Answers time queries from one mutex-guarded state. In system mode the platform's clocks are
 * read; in fixed mode the time is a start in milliseconds plus the nanoseconds added by advance.
 * The mutex is not recursive, so a method holding it must not call another public one; onStep
 * calls advance without it.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

constexpr int64_t kNanosPerMilli = 1'000'000;
constexpr int64_t kNanosPerSecond = 1'000'000'000;
// processorClock divides by the nanoseconds in one tick, which must be a whole number: 1,000,000
// ticks a second give exactly 1000.
static_assert(kNanosPerSecond % CLOCKS_PER_SEC == 0, "clock ticks must divide a second");

// Rounds toward minus infinity, so a clock moved back still counts in whole units.
int64_t floorDiv(int64_t a, int64_t b) {
    // C++ division cuts toward zero: -1 / 1000 gives 0 with remainder -1, so one is taken off to
    // reach -1. Expects b above zero.
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

struct State {
    std::mutex mutex;
    bool fixed = false;
    int64_t startMillis = 0;
    // Whole nanoseconds, so 60 steps of 1/60 s make exactly one second of milliseconds.
    int64_t elapsedNanos = 0;

    int64_t fixedMillis() const { return startMillis + floorDiv(elapsedNanos, kNanosPerMilli); }
};

State& state() {
    static State s;
    return s;
}

} // namespace

std::tm Clock::localTime() {
    std::tm out{};
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.fixed) {
        const std::time_t t = static_cast<std::time_t>(floorDiv(s.fixedMillis(), 1000));
        gmtime_r(&t, &out);
        return out;
    }
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &out);
    return out;
}

int64_t Clock::wallMillis() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.fixed) {
        return s.fixedMillis();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::clock_t Clock::processorClock() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.fixed) {
        return std::clock();
    }
    return static_cast<std::clock_t>(s.elapsedNanos / (kNanosPerSecond / CLOCKS_PER_SEC));
}

void Clock::useFixed(int64_t startEpochMillis) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.startMillis = startEpochMillis;
    s.elapsedNanos = 0;
}

void Clock::advance(double seconds) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.fixed && std::isfinite(seconds)) {
        // Rounding matters: a double 1/60 s becomes 16,666,667 ns and sixty of them 1,000,000,020
        // ns, read as 1000 ms. Cutting off the fraction would give 999,999,960 ns, read as 999 ms.
        s.elapsedNanos += std::llround(seconds * static_cast<double>(kNanosPerSecond));
    }
}

void Clock::onStep(double dt) {
    advance(dt);
}

void Clock::useSystem() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.fixed = false;
}

bool Clock::isFixed() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.fixed;
}

} // namespace engine
