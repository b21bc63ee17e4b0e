/*
 * Pins engine::Clock to a known instant and checks how it moves, then checks that the system clock
 * ignores the same calls. The clock's mode is static state, so a fixture puts it back after each
 * test.
 */
#include "engine/Clock.h"

#include <gtest/gtest.h>

namespace {

using engine::Clock;

// 2024-02-29 23:59:59.500 UTC.
constexpr int64_t kLeapDayMillis = 1709251199500;

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::useSystem(); }
};

TEST_F(ClockTest, FixedClockFollowsStepsExactly) {
    Clock::useFixed(kLeapDayMillis);
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_EQ(Clock::wallMillis(), kLeapDayMillis);
    EXPECT_EQ(Clock::processorClock(), 0);
    std::tm t = Clock::localTime();
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_yday, 59);
    EXPECT_EQ(t.tm_hour, 23);
    EXPECT_EQ(t.tm_min, 59);
    EXPECT_EQ(t.tm_sec, 59);

    // Sixty steps of 1/60 s must add up to exactly 1000 ms; rounding each 16.67 ms step to whole
    // milliseconds would drift to 1020.
    for (int i = 0; i < 60; ++i) {
        Clock::onStep(1.0 / 60.0);
    }
    EXPECT_EQ(Clock::wallMillis(), kLeapDayMillis + 1000);
    EXPECT_EQ(Clock::processorClock(), CLOCKS_PER_SEC);
    t = Clock::localTime();
    EXPECT_EQ(t.tm_yday, 60); // March 1st
    EXPECT_EQ(t.tm_hour, 0);
    EXPECT_EQ(t.tm_sec, 0);

    Clock::advance(-3600.75); // a test may move the clock alone, also back
    // From 00:00:00.500 this goes back to 22:59:59.750 the day before.
    EXPECT_EQ(Clock::wallMillis(), kLeapDayMillis + 1000 - 3600750);
    EXPECT_EQ(Clock::localTime().tm_hour, 22);
}

TEST_F(ClockTest, FixedTimeBeforeEpochRoundsDown) {
    // Half a second before 1970; truncating toward zero would give second 0 of 1970.
    Clock::useFixed(-500);
    const std::tm t = Clock::localTime();
    EXPECT_EQ(t.tm_year, 69);
    EXPECT_EQ(t.tm_hour, 23);
    EXPECT_EQ(t.tm_sec, 59);
}

TEST_F(ClockTest, SystemClockIgnoresSteps) {
    Clock::useFixed(kLeapDayMillis);
    Clock::useSystem();
    EXPECT_FALSE(Clock::isFixed());
    const int64_t before = Clock::wallMillis();
    Clock::onStep(3600.0);
    Clock::advance(3600.0);
    EXPECT_GT(before, kLeapDayMillis);
    EXPECT_LT(Clock::wallMillis() - before, 3'600'000);
}

} // namespace
