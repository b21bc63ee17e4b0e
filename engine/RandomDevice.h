#pragma once

#include <cstdint>

namespace engine {

/// The game's source of random seeds: the system device, or a seeded generator for tests.
class RandomDevice {
public:
    /// The next 32-bit random number.
    static uint32_t next();
    /// Switches to a seeded MT19937, so the numbers repeat for the same seed.
    static void seed(uint32_t value);
    /// Switches back to the system device.
    static void useSystem();
};

} // namespace engine
