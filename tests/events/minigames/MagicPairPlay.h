#pragma once

// Plays a magic pair card board as a player would: taps the cards' buttons.

#include "events/minigames/magicpair/LayerMagicPairGame.h"
#include "events/minigames/magicpair/NodeMagicPairCard.h"
#include "support/GameHarness.h"

#include <vector>

/// Taps card i and lets the board take it.
inline bool tapCard(GameHarness& h, LayerMagicPairGame& board, int i) {
    return h.tap(board.getCards()[static_cast<std::size_t>(i)]->getButton());
}

/// The two cards of each kind still on the board, pair by pair.
inline std::vector<std::pair<int, int>> pairsOnBoard(const LayerMagicPairGame& board) {
    std::vector<std::pair<int, int>> pairs;
    const auto& cards = board.model().cards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        for (std::size_t j = i + 1; j < cards.size() && cards[i].onBoard; ++j) {
            if (cards[j].onBoard && cards[j].kind == cards[i].kind) {
                pairs.emplace_back(static_cast<int>(i), static_cast<int>(j));
            }
        }
    }
    return pairs;
}

/// Matches every pair, each left to fly off, until the board is cleared.
inline void clearBoard(GameHarness& h, LayerMagicPairGame& board) {
    for (const auto& [a, b] : pairsOnBoard(board)) {
        tapCard(h, board, a);
        tapCard(h, board, b);
        h.stepSeconds(LayerMagicPairGame::kCompareDelay + LayerMagicPairGame::kMatchDelay + 0.05);
    }
}
