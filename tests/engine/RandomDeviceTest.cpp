/*
 * Seeds the random source with 42, compares its first five values with a std::mt19937 given the
 * same seed, then reseeds and expects the same five again.
 */
#include "engine/RandomDevice.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using engine::RandomDevice;

TEST(RandomDeviceTest, SeededSourceRepeatsMt19937) {
    RandomDevice::seed(42);
    std::mt19937 reference(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(RandomDevice::next());
        EXPECT_EQ(first.back(), reference());
    }
    RandomDevice::seed(42);
    for (uint32_t expected : first) {
        EXPECT_EQ(RandomDevice::next(), expected);
    }
    RandomDevice::useSystem();
}

} // namespace
