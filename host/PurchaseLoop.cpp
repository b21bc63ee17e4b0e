#include "host/PurchaseLoop.h"

#include "platform/desktop/DesktopJavaPart.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace {

// A report every 5 to 100 ms: some twenty a second of play, at moments the game does not choose.
constexpr int kShortestWaitMillis = 5;
constexpr int kLongestWaitMillis = 100;

} // namespace

PurchaseLoop::PurchaseLoop(platform::DesktopJavaPart& java, int product, std::uint32_t seed)
    : java_(java), product_(product), thread_([this, seed] { run(seed); }) {}

PurchaseLoop::~PurchaseLoop() {
    stop_ = true;
    thread_.join();
}

void PurchaseLoop::run(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> wait(kShortestWaitMillis, kLongestWaitMillis);
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
        if (stop_) {
            break;
        }
        java_.completePurchase(product_);
        std::fprintf(stderr, "purchase reported\n");
    }
}
