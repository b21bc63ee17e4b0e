#pragma once

// The jackpot's rules as plain data and functions: the pocket rewards, the random booster, the
// lucky bar, the price of a drop, the pocket rectangles and the centre catch. The scene and the
// widgets only read them.

#include "engine/Geometry.h"
#include "foundation/ItemManager.h"

#include <array>

constexpr int kJackpotTicketCap = 5;
constexpr int kJackpotDropPrice = 3500;
constexpr int kJackpotAutoShowWait = 780;
constexpr int kJackpotLuckyWait = 10800;
constexpr int kJackpotMinAutoShowDrops = 2;
constexpr int kJackpotFreeDropPocket = 9;
constexpr int kJackpotCentrePocket = 4;
constexpr int kJackpotPocketCount = 10;

// --- pocket rewards ------------------------------------------------------------------------

enum class JackpotRewardKind { Item, UnlimitedLives, Coins, RandomBooster, FreeDrop };

struct JackpotPocketReward {
    JackpotRewardKind kind;
    GameItem item;
    int amount;
    int icon; ///< the "success_%d" icon; 0 for the random booster, whose draw decides
};

/// Pockets 0..8 of the board from left to right, then 9: the free drop of the video and the
/// lucky bar.
constexpr std::array<JackpotPocketReward, kJackpotPocketCount> kJackpotPocketRewards{{
    {JackpotRewardKind::Item, GameItem::Lightning, 1, 1},
    {JackpotRewardKind::UnlimitedLives, GameItem::UnlimitedLives, 7200, 2},
    {JackpotRewardKind::Coins, GameItem::Coins, 2800, 3},
    {JackpotRewardKind::RandomBooster, GameItem::Lightning, 1, 0},
    {JackpotRewardKind::Item, GameItem::Rocket, 1, 5},
    {JackpotRewardKind::RandomBooster, GameItem::Lightning, 1, 0},
    {JackpotRewardKind::Coins, GameItem::Coins, 2800, 3},
    {JackpotRewardKind::UnlimitedLives, GameItem::UnlimitedLives, 1800, 8},
    {JackpotRewardKind::Item, GameItem::Hint, 1, 9},
    {JackpotRewardKind::FreeDrop, GameItem::JackpotFreeDrops, 1, 4},
}};

struct JackpotBoosterDraw {
    GameItem item;
    int icon;
};

/// The random booster by rand() % 4.
constexpr std::array<JackpotBoosterDraw, 4> kJackpotRandomBoosters{{
    {GameItem::Lightning, 1},
    {GameItem::HintTiles, 10},
    {GameItem::RocketTiles, 11},
    {GameItem::BucketTiles, 12},
}};

/// The reward of a pocket (0..9); the random booster pockets take the draw (0..3).
JackpotPocketReward jackpotPocketReward(int pocket, int boosterDraw);

// --- lucky bar and price -------------------------------------------------------------------

constexpr std::array<int, 4> kJackpotStepTable{50, 50, 45, 54};

/// The bar's percent after steps filled steps (0..4; 4 gives 100.5).
float jackpotLuckyPercent(int steps);
/// True while the last advance (0: never) lies less than the wait in the past.
bool jackpotLuckyWaiting(int lastAdvance, int now);

enum class JackpotPayment { FreeDrop, Coins, None };

/// Free drops first, then 3500 coins, else nothing.
JackpotPayment jackpotDropPayment(int freeDrops, int coins);

// --- board geometry ------------------------------------------------------------------------

/// The reward pocket whose rectangle (scene space) holds the point, tried left to right; the
/// centre rectangle holds the ball without paying (-1), like no rectangle at all.
int jackpotPocketAt(engine::Vec2 scenePoint, bool tallScreen);
/// The centre chute's catch window in board space.
bool jackpotInCatchWindow(engine::Vec2 boardPoint);
/// How long the caught ball slides into the cup: longer while the cup is on its way under it.
float jackpotCatchSeconds(float cupX, float lastCupX);
