/*
 * Feeds FrameStats known durations to check its percentiles and summary exactly, then times a real
 * step, where only loose bounds can hold.
 */
#include "host/FrameStats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nearest-rank figures over the frames 1..1000 µs recorded out of order, the worst in the middle.
TEST(FrameStatsTest, FiguresAreNearestRankPercentilesAndNameTheWorstFrame) {
    FrameStats stats;
    EXPECT_EQ(stats.percentile(50), 0.0);
    for (int i = 1; i <= 1000; ++i) {
        // Swapping two values keeps the set 1 to 1000 whole, so p99 is still rank 990, 990 µs.
        stats.record(i == 400 ? 1000.0 : (i == 1000 ? 400.0 : static_cast<double>(i)));
    }
    struct Case {
        double p;
        double micros;
    };
    for (const Case& c : {Case{50, 500}, Case{99, 990}, Case{99.9, 999}, Case{100, 1000}}) {
        EXPECT_EQ(stats.percentile(c.p), c.micros) << c.p;
    }
    // Frames count from 1, so the 400th record is frame 400.
    EXPECT_EQ(stats.summary(), "frame-stats: 1000 frames, median 500.0 us, p99 990.0 us, p99.9 "
                               "999.0 us, max 1000.0 us (frame 400)");
}

TEST(FrameStatsTest, TimingAStepRecordsIt) {
    FrameStats stats;
    int ran = 0;
    stats.time([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    // The measured time varies by run and may be zero.
    EXPECT_GE(stats.percentile(100), 0.0);
    EXPECT_NE(stats.summary().find("1 frames"), std::string::npos);
}

} // namespace
