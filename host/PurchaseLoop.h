#pragma once

// A billing client on its own thread, for the kill tests: it reports purchases of one product
// through the desktop Java part's item-bought callback at random moments until it is destroyed,
// and writes "purchase reported" to stderr (unbuffered) after each report has returned, so a
// kill never loses the line of a report the game counted before it.

#include <atomic>
#include <cstdint>
#include <thread>

namespace platform {
class DesktopJavaPart;
}

class PurchaseLoop {
public:
    PurchaseLoop(platform::DesktopJavaPart& java, int product, std::uint32_t seed);
    ~PurchaseLoop();
    PurchaseLoop(const PurchaseLoop&) = delete;
    PurchaseLoop& operator=(const PurchaseLoop&) = delete;

private:
    void run(std::uint32_t seed);

    platform::DesktopJavaPart& java_;
    const int product_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
