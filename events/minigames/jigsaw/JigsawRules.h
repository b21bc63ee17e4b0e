#pragma once

// The jigsaw's rules as plain data and functions over its config vector: the entries, tickets
// and dice, the pieces, the face table, the milestone chests and the level-win bar.

#include "engine/Geometry.h"
#include "foundation/ItemManager.h"

#include <array>
#include <cstddef>
#include <vector>

constexpr std::size_t kJigsawConfigCount = 21;
constexpr std::size_t kJigsawTicketsEntry = 0;
constexpr std::size_t kJigsawDiceEntry = 1;
constexpr std::size_t kJigsawLastFaceEntry = 2;
constexpr std::size_t kJigsawFirstPieceEntry = 3;
constexpr std::size_t kJigsawConvertShownEntry = 19;
constexpr std::size_t kJigsawGuideStepEntry = 20;
constexpr int kJigsawPieceCount = 16;
constexpr int kJigsawFaceCount = 6;
constexpr int kJigsawTicketsPerBar = 10;
constexpr int kJigsawDicePerBarAtOpening = 2;
constexpr int kJigsawFaceCoins = 2000;

// --- the face table ------------------------------------------------------------------------

struct JigsawFace {
    GameItem item;
    engine::Vec3 endRotation;
    const char* picture;
};

constexpr std::array<JigsawFace, kJigsawFaceCount> kJigsawFaces{{
    {GameItem::Flashlight, {0.0f, 0.0f, 0.0f}, "lead/police/login/pool_deallocate.png"},
    {GameItem::Coins, {0.0f, 90.0f, 0.0f}, "lead/police/login/pool_open.png"},
    {GameItem::Lightning, {0.0f, 180.0f, 0.0f}, "lead/police/login/pool_attribute.png"},
    {GameItem::HintTiles, {0.0f, 270.0f, 0.0f}, "lead/police/login/pool_cap.png"},
    {GameItem::JigsawPiece, {0.0f, 0.0f, 270.0f}, "lead/police/login/pool_price.png"},
    {GameItem::JigsawPiece, {0.0f, 0.0f, 90.0f}, "lead/police/login/pool_phonetelephone.png"},
}};

/// The face table's row of a face (an out-of-range face reads as face 0).
const JigsawFace& jigsawFace(int face);
/// 2000 for the coin face, else 1.
int jigsawFaceAmount(int face);

// --- milestone chests ----------------------------------------------------------------------

struct JigsawChestItem {
    GameItem item;
    int count;
};

struct JigsawChest {
    int pieces;
    bool threeRewards;
    std::array<JigsawChestItem, 3> items;
    int itemCount;
};

constexpr std::array<JigsawChest, 3> kJigsawChests{{
    {5, false, {{{GameItem::Hint, 2}, {GameItem::Rocket, 1}, {GameItem::Shuffle, 0}}}, 2},
    {11, true, {{{GameItem::Shuffle, 1}, {GameItem::Hint, 3}, {GameItem::RocketTiles, 1}}}, 3},
    {16, true, {{{GameItem::Shuffle, 2}, {GameItem::Rocket, 2}, {GameItem::RocketTiles, 1}}}, 3},
}};

/// The chest a piece count reaches exactly, or null.
const JigsawChest* jigsawChestAt(int pieces);

// --- the config vector ---------------------------------------------------------------------

/// The vector of a stored config text: exactly 21 entries; a lone number is ignored.
std::vector<int> jigsawParseConfig(const std::string& text);
/// Adds n to an entry, never below 0.
void jigsawAdd(std::vector<int>& configs, std::size_t entry, int n);
int jigsawUnlockedPieces(const std::vector<int>& configs);
bool jigsawPieceUnlocked(const std::vector<int>& configs, int piece);
/// The first locked piece from start on (wrapping), or -1 when all are unlocked.
int jigsawFirstLockedFrom(const std::vector<int>& configs, int start);
/// Each full bar of ten tickets becomes two dice.
void jigsawTicketsToDice(std::vector<int>& configs);
/// What the icon's badge and the level-win widget count: dice + tickets / 10.
int jigsawBadgeCount(const std::vector<int>& configs);
