// The dice boards: each opening rolls the dice the player holds, a few throws at a time, and
// leaves the board closed once they are gone.

#include "host/season/SeasonPlayers.h"

#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashShop.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/LayerMonopolyPickBoxes.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/JavaBridge.h"

#include <optional>

namespace {

// Throws per opening: the board's walk and its rewards take their time between them.
constexpr int kStepsPerOpening = 24;
// The dream dash shop's first pack and the product its message asks for.
constexpr int kDreamDashFirstPack = 0;
constexpr int kDreamDashFirstProduct = LayerDreamDashShop::kFirstPackMessage - kMessagePurchaseBase;

bool rollWhileDice(SeasonPlay& p, engine::Node& screen, int tag, int dice) {
    if (p.steps >= kStepsPerOpening || dice <= 0) {
        return false;
    }
    p.play(screen, tag);
    return true;
}

// A stage reward, the congratulation or a gift opens on the board above everything else there,
// the shop included, and takes only its own claim.
bool claimOverDreamDash(SeasonPlay& p, engine::Node& board) {
    for (int tag : {LayerDreamDash::kClaimRewardTag, LayerDreamDash::kCollectTag,
                    LayerDreamDash::kClaimGiftTag}) {
        if (p.press(board, tag)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool ownsJourney(engine::Node& screen) {
    return dynamic_cast<LayerAsiaJourney*>(&screen) != nullptr;
}

bool playJourney(SeasonPlay& p, engine::Node& screen) {
    return rollWhileDice(p, screen, LayerAsiaJourney::kRollTag, LayerAsiaJourney::getDice());
}

bool ownsDreamDash(engine::Node& screen) {
    return dynamic_cast<LayerDreamDash*>(&screen) != nullptr;
}

bool playDreamDash(SeasonPlay& p, engine::Node& screen) {
    // The dice shop the board opens over itself once the dice are gone: its first pack is bought
    // when it is one to buy, then the shop is closed. The board's other popups are the road's.
    if (auto* shop = dynamic_cast<LayerDreamDashShop*>(&screen)) {
        engine::Node* board = shop->getParent();
        return (board != nullptr && claimOverDreamDash(p, *board)) ||
               (p.buys(kDreamDashFirstProduct) && p.play(*shop, kDreamDashFirstPack)) ||
               p.press(*shop, LayerDreamDashShop::kCloseTag);
    }
    if (dynamic_cast<LayerDreamDash*>(&screen) == nullptr) {
        return false;
    }
    // The board's close waits for the claims and the tutorial.
    return claimOverDreamDash(p, screen) || p.press(screen, LayerDreamDash::kTutorialCloseTag) ||
           rollWhileDice(p, screen, LayerDreamDash::kRollTag, LayerDreamDash::getDiceCount());
}

bool ownsMonopoly(engine::Node& screen) {
    return dynamic_cast<LayerMonopoly*>(&screen) != nullptr;
}

// While the board cash pays for the next building the board shows its build board instead of the
// dice: the building comes first, and once all twelve stand the round prize is claimed.
bool playMonopoly(SeasonPlay& p, engine::Node& screen) {
    if (p.steps < kStepsPerOpening && p.play(screen, LayerMonopoly::kTagClaim)) {
        return true;
    }
    const std::optional<int> cost = nextBuildCost(LayerMonopoly::getBuiltCount());
    if (p.steps < kStepsPerOpening && cost && LayerMonopoly::getCash() >= *cost &&
        p.play(screen, LayerMonopoly::kTagBuild)) {
        return true;
    }
    return rollWhileDice(p, screen, LayerMonopoly::kTagThrow, LayerMonopoly::getDiceCount());
}

bool ownsMonopolyBoxes(engine::Node& screen) {
    return dynamic_cast<LayerMonopolyPickBoxes*>(&screen) != nullptr;
}

// The round prize: boxes are picked until the picks are used, then the prizes are collected.
bool playMonopolyBoxes(SeasonPlay& p, engine::Node& screen) {
    if (p.play(screen, LayerMonopolyPickBoxes::kCollectTag)) {
        return true;
    }
    auto& boxes = static_cast<LayerMonopolyPickBoxes&>(screen);
    int opened = 0;
    for (int box = 0; box < LayerMonopolyPickBoxes::kBoxes; ++box) {
        opened += boxes.isOpened(box) ? 1 : 0;
    }
    // The last box stays shut once the picks are used.
    for (int box = 0;
         box < LayerMonopolyPickBoxes::kBoxes && opened < LayerMonopolyPickBoxes::kPicks; ++box) {
        if (!boxes.isOpened(box) && p.play(screen, box)) {
            return true;
        }
    }
    // Boxes turning: wait for the collect button.
    return p.steps < kStepsPerOpening;
}
