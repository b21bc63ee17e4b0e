/*
 * Implements the wheel's rules without stored state: the caller passes in the spins made and the
 * pot, and only drawSector is random.
 */
#include "events/minigames/wishwheel/WishWheelRules.h"

#include <cstdlib>

namespace wishwheel {

namespace {

constexpr float kSectorDegrees = 45.0f;
constexpr int kRoundFrom = 1001;
constexpr int kRoundTo = 1000;

// Sector and the spins before which it stays locked.
struct Lock {
    int sector;
    int spins;
};
// Only even sectors are locked, so the odd ones can come up from the first spin.
constexpr std::array<Lock, 4> kLocks{{{0, 3}, {2, 10}, {4, 5}, {6, 7}}};

} // namespace

bool isLocked(int sector, int spinsBefore) {
    for (const Lock& lock : kLocks) {
        if (lock.sector == sector && spinsBefore < lock.spins) {
            return true;
        }
    }
    return false;
}

int drawSector(int spinsBefore) {
    int sector = std::rand() % kSectors;
    // Drawing again keeps the open sectors equally likely among themselves, and the loop can end
    // because sectors 1, 3, 5 and 7 have no lock.
    while (isLocked(sector, spinsBefore)) {
        sector = std::rand() % kSectors;
    }
    return sector;
}

int raisePot(int pot, int percent) {
    return percent > pot ? percent : pot;
}

int packAmount(int i, int pot) {
    if (i < 0 || i >= static_cast<int>(rewardCount.size())) {
        return 0;
    }
    const float factor = static_cast<float>(pot) / 100.0f + 1.0f;
    const int amount =
        static_cast<int>(static_cast<float>(rewardCount[static_cast<std::size_t>(i)]) * factor);
    // At a pot of 30, 18000 coins become 23400 and then 23000, while 2 boosters become 2.6, cut to
    // 2.
    return amount >= kRoundFrom ? amount / kRoundTo * kRoundTo : amount;
}

float potRotation(int pot) {
    const int shown = pot <= kLowestPot ? kLowestPot : pot;
    for (int s = 0; s < kSectors; ++s) {
        if (wheelPercent[static_cast<std::size_t>(s)] == shown) {
            return kSectorDegrees * static_cast<float>(s);
        }
    }
    // A pot that matches no sector's percent leaves the wheel at sector 0; a pot of 120 turns it
    // to 180 degrees.
    return 0.0f;
}

} // namespace wishwheel
