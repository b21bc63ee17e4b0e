/*
 * Holds the rules of the card board without any drawing or timing; the caller supplies the pauses
 * between steps. A second tap locks the touches, compare judges the two cards, and then endClear
 * after a mismatch or endMatch after a match unlocks them if moves remain. A reveal replaces the
 * taps with beginReveal and revealPair, and is judged by the same compare. Matched cards are only
 * marked as off the board, never erased, so card indices stay valid throughout.
 */
#include "events/minigames/magicpair/MagicPairBoardModel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kMaxSlots = 30;
constexpr int kRevealPercent = 30;
// Far more passes than a pair ever needs at 30 %; only a board without a pair runs out.
constexpr int kMaxRevealPasses = 10000;

} // namespace

int MagicPairBoardModel::dealtSlots(int slots) {
    // Clamped first, then rounded down to an even number so that every card has a partner: 7 gives
    // 6, 31 gives 30, -3 gives 0.
    return std::clamp(slots, 0, kMaxSlots) / 2 * 2;
}

std::vector<int> MagicPairBoardModel::dealKinds(int slots) {
    const int dealt = dealtSlots(slots);
    std::vector<int> pool;
    for (int kind = 0; kind < dealt / 2; ++kind) {
        pool.push_back(kind);
        pool.push_back(kind);
    }
    std::vector<int> kinds;
    while (!pool.empty()) {
        // Draws from what is left in the pool until it is empty, so each kind comes out exactly
        // twice. Erasing the first equal entry is enough, since the two copies are alike.
        const int kind = pool[static_cast<std::size_t>(std::rand()) % pool.size()];
        kinds.push_back(kind);
        pool.erase(std::find(pool.begin(), pool.end(), kind));
    }
    return kinds;
}

MagicPairBoardModel::MagicPairBoardModel(std::vector<int> kinds, int moves) : moves_(moves) {
    for (int kind : kinds) {
        cards_.push_back({kind, false, true});
    }
}

MagicPairBoardModel::Tap MagicPairBoardModel::tap(int card) {
    if (busy_ || card < 0 || card >= static_cast<int>(cards_.size()) ||
        !cards_[static_cast<std::size_t>(card)].onBoard) {
        return Tap::Ignored;
    }
    if (!first_) {
        first_ = card;
        cards_[static_cast<std::size_t>(card)].faceUp = true;
        return Tap::First;
    }
    if (*first_ == card || second_) {
        return Tap::Ignored;
    }
    second_ = card;
    cards_[static_cast<std::size_t>(card)].faceUp = true;
    // From here further taps are ignored until the pair has been compared and its end step called.
    busy_ = true;
    pending_ = Pending::Compare;
    return Tap::Second;
}

MagicPairBoardModel::Compare MagicPairBoardModel::compare(bool chargeMove) {
    if (!first_ || !second_) {
        return Compare::Nothing;
    }
    if (chargeMove) {
        --moves_;
    }
    Card& a = cards_[static_cast<std::size_t>(*first_)];
    Card& b = cards_[static_cast<std::size_t>(*second_)];
    if (a.kind == b.kind) {
        // The pair leaves the board before settleMoves runs, so a last pair found with the last
        // move counts as a cleared board, not as out of moves.
        a = {a.kind, false, false};
        b = {b.kind, false, false};
        first_.reset();
        second_.reset();
        pending_ = Pending::Match;
        settleMoves();
        return Compare::Match;
    }
    a.faceUp = false;
    b.faceUp = false;
    // The two picks are kept until endClear, so touches stay locked while the cards turn back.
    pending_ = Pending::Clear;
    return Compare::Mismatch;
}

void MagicPairBoardModel::endClear() {
    first_.reset();
    second_.reset();
    pending_ = Pending::None;
    settleMoves();
    if (moves_ > 0) {
        busy_ = false;
    }
}

bool MagicPairBoardModel::endMatch() {
    // A reveal started meanwhile keeps its hold on the touches.
    if (pending_ == Pending::Match) {
        pending_ = Pending::None;
        if (moves_ > 0) {
            busy_ = false;
        }
    }
    return cardsLeft() == 0;
}

bool MagicPairBoardModel::canReveal() const {
    // A match still waiting for endMatch does not block a reveal; an uncompared pair or a mismatch
    // does.
    return cardsLeft() >= 2 && pending_ != Pending::Compare && pending_ != Pending::Clear;
}

bool MagicPairBoardModel::beginReveal() {
    bool turnedDown = false;
    for (Card& card : cards_) {
        if (card.onBoard && card.faceUp) {
            card.faceUp = false;
            turnedDown = true;
        }
    }
    first_.reset();
    second_.reset();
    busy_ = true;
    pending_ = Pending::Reveal;
    // Tells the caller whether a card had to be turned down first.
    return turnedDown;
}

void MagicPairBoardModel::revealPair() {
    int needed = 2;
    std::optional<int> kind;
    for (int pass = 0; needed >= 1 && pass < kMaxRevealPasses; ++pass) {
        for (std::size_t i = 0; i < cards_.size() && needed >= 1; ++i) {
            Card& card = cards_[i];
            // A remainder of 0 to 29 accepts a card, which is 30 in 100. The first card accepted
            // fixes the kind, and being face up it cannot be picked again as its own partner.
            // Passes repeat from the first card, so second_ may have the lower index.
            if (!card.onBoard || card.faceUp || (kind && card.kind != *kind) ||
                std::rand() % 100 > kRevealPercent - 1) {
                continue;
            }
            card.faceUp = true;
            if (!kind) {
                kind = card.kind;
                first_ = static_cast<int>(i);
            } else {
                second_ = static_cast<int>(i);
            }
            --needed;
        }
    }
}

void MagicPairBoardModel::addMoves(int n) {
    moves_ += n;
    // Frees the touches that settleMoves locked when the moves ran out.
    busy_ = false;
}

bool MagicPairBoardModel::outOfMoves() const {
    return moves_ < 1 && cardsLeft() > 0;
}

int MagicPairBoardModel::cardsLeft() const {
    return static_cast<int>(
        std::count_if(cards_.begin(), cards_.end(), [](const Card& c) { return c.onBoard; }));
}

void MagicPairBoardModel::settleMoves() {
    if (moves_ < 1) {
        // Never leaves a negative count, so three bought moves give exactly three.
        moves_ = 0;
        if (cardsLeft() > 0) {
            busy_ = true;
        }
    }
}
