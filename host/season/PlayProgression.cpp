// The passes and the tournament: the shell floors claim what a floor holds, the monthly quest
// its free tiers reached, the farm pass its rewards; the tournament's board is looked at (its
// rewards come by the inbox).

#include "host/season/SeasonPlayers.h"

#include "events/progression/farmpass/LayerClaimFarmPass.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/tournament/LayerTournament.h"

namespace {

constexpr int kFarmPassSteps = 12;

} // namespace

bool ownsShellFloors(engine::Node& screen) {
    return dynamic_cast<LayerShellEvent*>(&screen) != nullptr;
}

bool playShellFloors(SeasonPlay& p, engine::Node& screen) {
    return p.steps == 0 && p.play(screen, LayerShellEvent::kClaimTag);
}

bool ownsTournament(engine::Node& screen) {
    return dynamic_cast<LayerTournament*>(&screen) != nullptr;
}

bool ownsMonthlyQuest(engine::Node& screen) {
    return dynamic_cast<LayerMonthlyQuest*>(&screen) != nullptr;
}

bool playMonthlyQuest(SeasonPlay& p, engine::Node& screen) {
    if (p.steps >= LayerMonthlyQuest::kTiers || LayerMonthlyQuest::getClaimableCount() <= 0) {
        return false;
    }
    for (int tier = 0; tier < LayerMonthlyQuest::kTiers; ++tier) {
        if (p.play(screen, LayerMonthlyQuest::kFreeClaimTag + tier)) {
            return true;
        }
    }
    return false;
}

bool ownsFarmPass(engine::Node& screen) {
    return dynamic_cast<LayerFarmPass*>(&screen) != nullptr ||
           dynamic_cast<LayerClaimFarmPass*>(&screen) != nullptr;
}

bool playFarmPass(SeasonPlay& p, engine::Node& screen) {
    if (dynamic_cast<LayerClaimFarmPass*>(&screen) != nullptr) {
        return p.steps < kFarmPassSteps && p.play(screen, LayerClaimFarmPass::kNextTag);
    }
    if (p.steps >= kFarmPassSteps || LayerFarmPass::getClaimableCount() <= 0) {
        return false;
    }
    return p.play(screen, LayerFarmPass::kClaimTag);
}
