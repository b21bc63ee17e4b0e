#pragma once

// The rules of the merge storage and the merge store apart from their screens: slot prices, the
// storage popup's grid, and the store's 24-hour offer clock.

#include "engine/Geometry.h"

#include <array>

// --- storage slots ------------------------------------------------------------------------------

inline constexpr int kMergeStorageMinSlots = 3;
inline constexpr int kMergeStorageMaxSlots = 100;
/// Coins for slots 0..17; later slots repeat the last seven prices, ten times dearer every seven.
inline constexpr std::array<int, 18> mergeStorageCosts{
    0,     0,     0,      100,    500,    1500,   6000,   12000,  24000,
    36000, 50000, 100000, 150000, 200000, 250000, 300000, 400000, 500000};

/// The coins slot number `slot` costs (0 below 0).
int mergeStorageSlotPrice(int slot);
/// The owned count after buying n slots: at least 3, at most 100.
int mergeStorageCountAfter(int count, int n);
/// A buy cell follows the owned slots until all 100 are owned.
bool mergeStorageHasBuyCell(int count);

// --- storage popup grid -------------------------------------------------------------------------

inline constexpr float kMergeStorageInnerWidth = 520.0f;
/// The scroll view's inner height for count owned slots.
float mergeStorageInnerHeight(int count);
/// Where cell i stands in a container of that inner height: four to a row from the top.
engine::Vec2 mergeStorageCellPosition(int i, float innerHeight);

// --- store offer clock --------------------------------------------------------------------------

inline constexpr int kMergeOfferSeconds = 86400;

struct MergeOfferClock {
    /// Seconds left of the running offer; 0 while it is off.
    int left = 0;
    /// True when a new period starts now and ends at now + 86,400.
    bool restart = false;
};

/// The offer at now for a stored end (0: none): on while end lies at most a day ahead, off for a
/// day after it ends, and started again otherwise (also when the clock was set back).
MergeOfferClock mergeOfferClock(int storedEnd, int now);
