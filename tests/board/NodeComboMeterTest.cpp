#include "board/NodeComboMeter.h"

#include "support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(NodeComboMeterTest, EachMatchRaisesTheComboUntilTheBarRunsDry) {
    GameHarness harness;
    auto meter = NodeComboMeter::create();
    harness.runningScene()->addChild(meter);
    struct Step {
        double waitBefore; // seconds since the previous match
        int level;
        float drain;
    };
    const Step steps[] = {
        {0.0, 1, 10.5f}, {1.0, 2, 15.0f}, {1.0, 3, 6.0f},  {1.0, 4, 4.5f},
        {1.0, 5, 4.5f},  {1.0, 6, 4.5f},  {1.0, 7, 3.5f},  {1.0, 8, 3.5f},
        {1.0, 9, 3.5f},  {1.0, 10, 2.0f}, {1.0, 10, 2.0f},
    };
    for (const Step& step : steps) {
        harness.stepSeconds(step.waitBefore);
        EXPECT_EQ(meter->addMatch(), step.level);
        EXPECT_FLOAT_EQ(meter->getDrainTime(), step.drain);
    }
    // The 2 s drain of level 10 runs out: back to level 1 at once.
    harness.stepSeconds(2.5);
    EXPECT_EQ(meter->getLevel(), 1);
    const auto sounds = harness.soundsPlayed();
    EXPECT_NE(std::find_if(sounds.begin(), sounds.end(),
                           [](const auto& s) {
                               return s.find("combo_meter_decreasing") != std::string::npos;
                           }),
              sounds.end());
    // A first match long after the last one fills only 70 %.
    harness.stepSeconds(20.0);
    EXPECT_EQ(meter->addMatch(), 1);
    harness.stepSeconds(8.0); // less than 30 % left
    EXPECT_EQ(meter->addMatch(), 1);
}

} // namespace
