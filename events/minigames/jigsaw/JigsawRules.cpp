/*
 * Works out the jigsaw's numbers on a config vector that the caller owns, loads and saves; nothing
 * here touches the store. jigsawParseConfig() gives the vector its full length, which the ticket,
 * dice and badge functions rely on because they index it unchecked.
 */
#include "events/minigames/jigsaw/JigsawRules.h"

#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

const JigsawFace& jigsawFace(int face) {
    return kJigsawFaces[static_cast<std::size_t>(face >= 0 && face < kJigsawFaceCount ? face : 0)];
}

int jigsawFaceAmount(int face) {
    return jigsawFace(face).item == GameItem::Coins ? kJigsawFaceCoins : 1;
}

const JigsawChest* jigsawChestAt(int pieces) {
    for (const JigsawChest& chest : kJigsawChests) {
        if (chest.pieces == pieces) {
            return &chest;
        }
    }
    return nullptr;
}

std::vector<int> jigsawParseConfig(const std::string& text) {
    std::vector<int> configs = parseConfigString(text, kJigsawConfigCount, 2);
    // Short or empty text is filled up with zeros, so a missing entry reads as none owned or still
    // locked.
    configs.resize(kJigsawConfigCount, 0);
    return configs;
}

void jigsawAdd(std::vector<int>& configs, std::size_t entry, int n) {
    if (entry >= configs.size()) {
        return;
    }
    // Summed in 64 bits so that a large stored value plus n is clamped to INT_MAX instead of
    // overflowing.
    const long long sum = static_cast<long long>(configs[entry]) + n;
    configs[entry] = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

bool jigsawPieceUnlocked(const std::vector<int>& configs, int piece) {
    const std::size_t entry = kJigsawFirstPieceEntry + static_cast<std::size_t>(piece);
    return piece >= 0 && piece < kJigsawPieceCount && entry < configs.size() && configs[entry] != 0;
}

int jigsawUnlockedPieces(const std::vector<int>& configs) {
    int n = 0;
    for (int piece = 0; piece < kJigsawPieceCount; ++piece) {
        n += jigsawPieceUnlocked(configs, piece) ? 1 : 0;
    }
    return n;
}

int jigsawFirstLockedFrom(const std::vector<int>& configs, int start) {
    for (int i = 0; i < kJigsawPieceCount; ++i) {
        // Adding the piece count keeps a negative start in range: -1 gives 15, then 0, 1 and so
        // on.
        const int piece = ((start % kJigsawPieceCount) + kJigsawPieceCount + i) % kJigsawPieceCount;
        if (!jigsawPieceUnlocked(configs, piece)) {
            return piece;
        }
    }
    return -1;
}

void jigsawTicketsToDice(std::vector<int>& configs) {
    // 27 tickets are 2 bars: 4 dice are added and 7 tickets stay.
    const int bars = std::max(configs[kJigsawTicketsEntry], 0) / kJigsawTicketsPerBar;
    if (bars <= 0) {
        return;
    }
    jigsawAdd(configs, kJigsawDiceEntry, kJigsawDicePerBarAtOpening * bars);
    jigsawAdd(configs, kJigsawTicketsEntry, -kJigsawTicketsPerBar * bars);
}

int jigsawBadgeCount(const std::vector<int>& configs) {
    // Here a full bar counts as one, although jigsawTicketsToDice() turns it into two dice.
    const long long n = static_cast<long long>(configs[kJigsawDiceEntry]) +
                        std::max(configs[kJigsawTicketsEntry], 0) / kJigsawTicketsPerBar;
    return static_cast<int>(std::clamp<long long>(n, 0, INT_MAX));
}
