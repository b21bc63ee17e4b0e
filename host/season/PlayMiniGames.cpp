// The mini-games: the jackpot drops its balls while it has drops, the magic pair and the monkey
// run start a stage when the tickets pay for one, the jigsaw rolls its dice, the wish wheel
// spins its tickets.

#include "host/season/SeasonPlayers.h"

#include "engine/Widgets.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/magicpair/LayerMagicPairGame.h"
#include "events/minigames/magicpair/NodeMagicPairCard.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "host/Autoplay.h"

#include <map>

namespace {

constexpr int kDropsPerOpening = 12;
constexpr int kRollsPerOpening = 24;
constexpr int kCardStepsPerOpening = 120;

// The faces this board showed so far, by card index: a player remembers what it has seen.
std::map<int, int>& seenFaces() {
    static std::map<int, int> seen;
    return seen;
}

// A matched card's slot flies off and is gone, and its button with it: only the cards the board
// still holds are looked at.
bool inPlay(const LayerMagicPairGame& board, const NodeMagicPairCard& card) {
    const auto& cards = board.model().cards();
    const auto index = static_cast<std::size_t>(card.getIndex());
    if (index >= cards.size() || !cards[index].onBoard) {
        return false;
    }
    const engine::Widget* button = card.getButton();
    return button != nullptr && button->isVisibleInTree() && button->isEnabled();
}

// The card to turn next: the partner of a face seen before, else one not seen yet.
const NodeMagicPairCard* nextCard(const LayerMagicPairGame& board) {
    const auto& cards = board.getCards();
    const NodeMagicPairCard* up = nullptr;
    for (const auto& card : cards) {
        if (inPlay(board, *card) && card->faceUp) {
            if (up != nullptr) {
                return nullptr; // two up: they are being compared
            }
            up = card.get();
        }
    }
    for (const auto& a : cards) {
        if (!inPlay(board, *a) || a->faceUp || seenFaces().count(a->getIndex()) == 0) {
            continue;
        }
        const int kind = seenFaces()[a->getIndex()];
        if (up != nullptr ? up->kind == kind : false) {
            return a.get();
        }
        for (const auto& b : cards) {
            if (up == nullptr && b != a && inPlay(board, *b) && !b->faceUp &&
                seenFaces().count(b->getIndex()) != 0 && seenFaces()[b->getIndex()] == kind) {
                return a.get();
            }
        }
    }
    for (const auto& card : cards) {
        if (inPlay(board, *card) && !card->faceUp && seenFaces().count(card->getIndex()) == 0) {
            return card.get();
        }
    }
    return nullptr;
}

} // namespace

bool ownsJackpot(engine::Node& screen) {
    return dynamic_cast<SceneJackpot*>(&screen) != nullptr;
}

bool playJackpot(SeasonPlay& p, engine::Node& screen) {
    auto& jackpot = static_cast<SceneJackpot&>(screen);
    const bool canDrop = SceneJackpot::getFreeDrops() > 0 || SceneJackpot::getTickets() > 0;
    if (p.steps >= kDropsPerOpening || !canDrop) {
        return false;
    }
    // A ball in the air leaves the button idle: the step waits for it.
    if (p.autoplay.tapNode(jackpot.getDropButton())) {
        p.played = true;
    }
    return true;
}

bool ownsMagicPair(engine::Node& screen) {
    return dynamic_cast<LayerMagicPair*>(&screen) != nullptr;
}

bool playMagicPair(SeasonPlay& p, engine::Node& screen) {
    if (p.steps > 0 || !LayerMagicPair::hasEnoughTickets()) {
        return false;
    }
    return p.play(screen, LayerMagicPair::kPlayTag);
}

bool ownsMonkeyRun(engine::Node& screen) {
    return dynamic_cast<LayerMonkeyRun*>(&screen) != nullptr;
}

bool playMonkeyRun(SeasonPlay& p, engine::Node& screen) {
    if (p.steps > 0 || LayerMonkeyRun::getTickets() < LayerMonkeyRun::getLevelCost()) {
        return false;
    }
    return p.play(screen, LayerMonkeyRun::kPlayTag);
}

bool ownsJigsaw(engine::Node& screen) {
    return dynamic_cast<LayerJigsaw*>(&screen) != nullptr;
}

bool playJigsaw(SeasonPlay& p, engine::Node& screen) {
    // A milestone chest that has filled is opened first.
    for (int tag = LayerJigsaw::kFirstChestTag; tag < LayerJigsaw::kPlayTag; ++tag) {
        if (p.steps == 0 && p.play(screen, tag)) {
            return true;
        }
    }
    if (p.steps >= kRollsPerOpening || LayerJigsaw::getDice() <= 0) {
        return false;
    }
    p.play(screen, LayerJigsaw::kRollTag);
    return true;
}

bool ownsMagicPairGame(engine::Node& screen) {
    return dynamic_cast<LayerMagicPairGame*>(&screen) != nullptr;
}

bool playMagicPairGame(SeasonPlay& p, engine::Node& screen) {
    auto& board = static_cast<LayerMagicPairGame&>(screen);
    if (p.steps == 0) {
        seenFaces().clear();
    }
    // Out of moves: the board is given up rather than bought on.
    if (board.arePanelsShown()) {
        return p.press(screen, LayerMagicPairGame::kGiveUpTag);
    }
    if (p.steps >= kCardStepsPerOpening) {
        return p.press(screen, LayerMagicPairGame::kCloseTag);
    }
    for (const auto& card : board.getCards()) {
        if (card->faceUp) {
            seenFaces()[card->getIndex()] = card->kind;
        }
    }
    if (const NodeMagicPairCard* card = nextCard(board)) {
        p.played = p.autoplay.tapNode(card->getButton()) || p.played;
    }
    return true;
}

bool ownsWishWheel(engine::Node& screen) {
    return dynamic_cast<LayerWishWheel*>(&screen) != nullptr;
}

bool playWishWheel(SeasonPlay& p, engine::Node& screen) {
    if (p.steps >= kRollsPerOpening || LayerWishWheel::getTickets() <= 0) {
        return false;
    }
    // A spinning wheel leaves the button idle: the step waits for it.
    p.play(screen, LayerWishWheel::kSpinTag);
    return true;
}
