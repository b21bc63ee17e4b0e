// The mini-games: the jackpot drops its balls while it has drops, the magic pair starts a stage
// when the tickets pay for one.

#include "host/season/SeasonPlayers.h"

#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "host/Autoplay.h"

namespace {

constexpr int kDropsPerOpening = 12;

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
