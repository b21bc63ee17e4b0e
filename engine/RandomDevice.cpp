/*
 * Serves random numbers from one process-wide state, so seeding affects callers on every thread;
 * one mutex guards the mode, the generator and the use of the system device.
 */
#include "engine/RandomDevice.h"

#include <mutex>
#include <random>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    bool seeded = false;
    std::mt19937 generator;
};

State& state() {
    // Built on first use, so calls made during static initialisation find it ready.
    static State s;
    return s;
}

std::random_device& systemDevice() {
    static std::random_device device;
    return device;
}

} // namespace

uint32_t RandomDevice::next() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.seeded) {
        return static_cast<uint32_t>(s.generator());
    }
    return static_cast<uint32_t>(systemDevice()());
}

void RandomDevice::seed(uint32_t value) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.seeded = true;
    s.generator.seed(value);
}

void RandomDevice::useSystem() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.seeded = false;
}

} // namespace engine
