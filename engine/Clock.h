#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

/// The game's time source: the system clock, or a fixed clock that moves only with the steps
/// (tests and autoplay), so a run is repeatable on any machine.
class Clock {
public:
    /// Broken-down local time now (in fixed mode the fixed time read as UTC, whatever the zone).
    static std::tm localTime();
    /// Milliseconds since the Unix epoch.
    static int64_t wallMillis();
    /// The processor clock; in fixed mode the fixed time elapsed since useFixed, in clock ticks.
    static std::clock_t processorClock();

    /// Switches to the fixed clock, starting at the given time.
    static void useFixed(int64_t startEpochMillis);
    /// Moves the fixed clock by seconds (may be negative); nothing in system mode.
    static void advance(double seconds);
    /// Called by the director every step: the fixed clock follows the step.
    static void onStep(double dt);
    /// Switches back to the system clock.
    static void useSystem();
    /// True in fixed mode.
    static bool isFixed();
};

} // namespace engine
