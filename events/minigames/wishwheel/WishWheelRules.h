#pragma once

// The wish wheel's rules as plain functions: the sector draw with its early-spin locks, the pot
// rise and the pack's amounts by pot.

#include "foundation/ItemManager.h"

#include <array>

namespace wishwheel {

constexpr int kSectors = 8;
constexpr int kTicketsPerSpin = 10;
constexpr int kLowestPot = 30;
/// The percent of sectors 0 to 7; sector s lies at 45 x s degrees of the wheel.
constexpr std::array<int, kSectors> wheelPercent{100, 50, 200, 30, 120, 90, 160, 70};
/// The pack's goods and their amounts at a pot of 0.
constexpr std::array<GameItem, 5> rewardItems{GameItem::Coins, GameItem::Shuffle, GameItem::Hint,
                                              GameItem::Rocket, GameItem::RocketTiles};
constexpr std::array<int, 5> rewardCount{18000, 2, 2, 2, 2};

/// Sector s may not come up in the cycle's first spins: 100 % before spin 4, 200 % before 11,
/// 120 % before 6, 160 % before 8 (spinsBefore counts the cycle's earlier spins).
bool isLocked(int sector, int spinsBefore);
/// The sector of a spin after spinsBefore others in the cycle, drawn with the C library's rand()
/// until it is not locked.
int drawSector(int spinsBefore);
/// The pot after a spin of percent p: p when above the pot, else the pot.
int raisePot(int pot, int percent);
/// Entry i of the pack at the pot: the base amount times (pot / 100 + 1) in single precision,
/// rounded down to thousands from 1001 on.
int packAmount(int i, int pot);
/// The wheel's rotation that shows the pot's sector (a pot of 30 or less shows 30 %).
float potRotation(int pot);

} // namespace wishwheel
