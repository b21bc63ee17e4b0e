// The mini-games: the jackpot drops its balls while it has free drops, the magic pair and the
// monkey run start a stage when the tickets pay for one, the jigsaw rolls its dice, the wish wheel
// spins its tickets. Each buys its pack once when its product is one to buy: the wish wheel on its
// screen, the others in their shop, which stays open until the pack is delivered.

#include "host/season/SeasonPlayers.h"

#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGameShop.h"
#include "events/minigames/LayerStagePath.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/jigsaw/LayerJigsawShop.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/magicpair/LayerMagicPairGame.h"
#include "events/minigames/magicpair/NodeMagicPairCard.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "foundation/JavaBridge.h"
#include "host/Autoplay.h"

#include <map>

namespace {

constexpr int kDropsPerOpening = 12;
constexpr int kRollsPerOpening = 24;
constexpr int kCardStepsPerOpening = 120;
constexpr int kStageLeaveSteps = 30;
// The first pack of the magic pair's and the monkey run's shop is store product 26.
constexpr int kFirstMiniGamePack = 26;
constexpr int kFirstJigsawPack = LayerJigsawShop::kFirstPackMessage + 1 - kMessagePurchaseBase;
constexpr int kWishWheelPack = LayerWishWheel::kPackMessage - kMessagePurchaseBase;

// A shop's first pack (tagged 1 in both shops) bought on the first step when its product is one
// to buy, its delivery waited for, then the shop's close.
constexpr int kFirstPackTag = 1;

bool buyFirstPack(SeasonPlay& p, engine::Node& shop, int product, int closeTag) {
    if (p.steps == 0 && p.buys(product) && p.play(shop, kFirstPackTag)) {
        return true;
    }
    return awaitsDelivery(p, product) || p.press(shop, closeTag);
}

// The faces this board showed so far, by card index: a player remembers what it has seen.
std::map<int, int>& seenFaces() {
    static std::map<int, int> seen;
    return seen;
}

// A matched card's slot flies off and is removed with its button: the board's model, as the board
// itself reads it, tells whether the card is still there before its nodes are touched.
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

// A stage path (the magic pair, the monkey run): its shop once for the pack to buy, a stage when
// the tickets pay for one, else its close. A started stage greys the close until the screen
// leaves for its board.
bool playStagePath(SeasonPlay& p, engine::Node& screen, bool enoughTickets) {
    if (p.steps == 0 && p.buys(kFirstMiniGamePack) && p.press(screen, LayerStagePath::kShopTag)) {
        return true;
    }
    if (p.steps == 0 && enoughTickets && p.play(screen, LayerStagePath::kPlayTag)) {
        return true;
    }
    return p.press(screen, LayerStagePath::kCloseTag) || p.steps < kStageLeaveSteps;
}

} // namespace

bool ownsJackpot(engine::Node& screen) {
    return dynamic_cast<SceneJackpot*>(&screen) != nullptr;
}

bool playJackpot(SeasonPlay& p, engine::Node& screen) {
    auto& jackpot = static_cast<SceneJackpot&>(screen);
    // Without a free drop a drop costs coins; the tickets become free drops on a won level.
    if (p.steps >= kDropsPerOpening || SceneJackpot::getFreeDrops() <= 0) {
        return false;
    }
    // A ball in the air greys the button: the step waits for it.
    engine::Button* drop = jackpot.getDropButton();
    if (drop != nullptr && drop->isEnabled() && p.autoplay.tapNode(drop)) {
        p.played = true;
    }
    return true;
}

bool ownsMagicPair(engine::Node& screen) {
    return dynamic_cast<LayerMagicPair*>(&screen) != nullptr;
}

bool playMagicPair(SeasonPlay& p, engine::Node& screen) {
    return playStagePath(p, screen, LayerMagicPair::hasEnoughTickets());
}

bool ownsMonkeyRun(engine::Node& screen) {
    return dynamic_cast<LayerMonkeyRun*>(&screen) != nullptr;
}

bool playMonkeyRun(SeasonPlay& p, engine::Node& screen) {
    return playStagePath(p, screen, LayerMonkeyRun::getTickets() >= LayerMonkeyRun::getLevelCost());
}

bool ownsJigsaw(engine::Node& screen) {
    return dynamic_cast<LayerJigsaw*>(&screen) != nullptr;
}

bool playJigsaw(SeasonPlay& p, engine::Node& screen) {
    if (p.steps == 0 && p.buys(kFirstJigsawPack) && p.press(screen, LayerJigsaw::kShopTag)) {
        return true;
    }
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
    if (awaitsDelivery(p, kWishWheelPack) ||
        (p.steps == 0 && p.buys(kWishWheelPack) && p.play(screen, LayerWishWheel::kPackTag))) {
        return true;
    }
    if (p.steps >= kRollsPerOpening || LayerWishWheel::getTickets() <= 0) {
        return false;
    }
    // A spinning wheel leaves the button idle: the step waits for it.
    p.play(screen, LayerWishWheel::kSpinTag);
    return true;
}

bool ownsJigsawShop(engine::Node& screen) {
    return dynamic_cast<LayerJigsawShop*>(&screen) != nullptr;
}

bool playJigsawShop(SeasonPlay& p, engine::Node& screen) {
    return buyFirstPack(p, screen, kFirstJigsawPack, LayerJigsawShop::kCloseTag);
}

bool ownsMiniGameShop(engine::Node& screen) {
    return dynamic_cast<LayerMiniGameShop*>(&screen) != nullptr;
}

bool playMiniGameShop(SeasonPlay& p, engine::Node& screen) {
    return buyFirstPack(p, screen, kFirstMiniGamePack, LayerMiniGameShop::kCloseTag);
}
