#pragma once

// The state of one card board, apart from its nodes: the cards and their kinds, the two turned
// cards, the moves left, whether touches are taken, and the compare or clear under way. The board
// layer carries out its timings; tests drive it step by step.

#include <optional>
#include <vector>

class MagicPairBoardModel {
public:
    /// What waits for its time: the compare 0.65 s after a second card, the turn back 0.75 s
    /// after a mismatch, the end check 1.433 s after a match, the reveal's steps.
    enum class Pending { None, Compare, Clear, Match, Reveal };
    enum class Tap { Ignored, First, Second };
    enum class Compare { Nothing, Match, Mismatch };

    struct Card {
        int kind = 0;
        bool faceUp = false;
        bool onBoard = true;
    };

    /// The kinds for slots card slots in slot order: each kind 0..pairs-1 twice, drawn with the C
    /// library's rand() from the shrinking list. Spare slots (an odd last one, any beyond 30) get
    /// none.
    static std::vector<int> dealKinds(int slots);
    /// How many slots take a card: the largest even count up to 30.
    static int dealtSlots(int slots);

    MagicPairBoardModel() = default;
    MagicPairBoardModel(std::vector<int> kinds, int moves);

    /// A tap on a card: the first or the second turned card, or nothing.
    Tap tap(int card);
    /// Both turned cards compared; a charged compare costs a move.
    Compare compare(bool chargeMove);
    /// The turn back after a mismatch has ended.
    void endClear();
    /// The match's cards have flown off; true when the board is cleared.
    bool endMatch();
    /// The reveal may start: at least two cards left, no compare or turn back waiting.
    bool canReveal() const;
    /// Turns every face-up card down and holds touches; true when one was turned down.
    bool beginReveal();
    /// Turns up a matching pair drawn as the game does (each face-down card taken at 30 % per pass
    /// over the cards, the second only of the first's kind) and makes it the turned pair.
    void revealPair();
    /// Three more moves bought: touches are taken again.
    void addMoves(int n);
    /// Out of moves with cards left: touches stay held (the panels show).
    bool outOfMoves() const;

    const std::vector<Card>& cards() const { return cards_; }
    int cardsLeft() const;
    int moves() const { return moves_; }
    bool busy() const { return busy_; }
    Pending pending() const { return pending_; }
    std::optional<int> first() const { return first_; }
    std::optional<int> second() const { return second_; }

private:
    // Moves below 1 read 0; out of moves with cards left holds touches.
    void settleMoves();

    std::vector<Card> cards_;
    int moves_ = 0;
    bool busy_ = false;
    Pending pending_ = Pending::None;
    std::optional<int> first_;
    std::optional<int> second_;
};
