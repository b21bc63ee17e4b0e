// The passes and the tournament: the shell floors claim what a floor holds; the tournament's
// board is looked at (its rewards come by the inbox).

#include "host/season/SeasonPlayers.h"

#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/tournament/LayerTournament.h"
#include "merge/SceneMerge.h"

bool ownsShellFloors(engine::Node& screen) {
    return dynamic_cast<LayerShellEvent*>(&screen) != nullptr;
}

bool playShellFloors(SeasonPlay& p, engine::Node& screen) {
    return p.steps == 0 && p.play(screen, LayerShellEvent::kClaimTag);
}

bool ownsTournament(engine::Node& screen) {
    return dynamic_cast<LayerTournament*>(&screen) != nullptr;
}

bool ownsMerge(engine::Node& screen) {
    return dynamic_cast<SceneMerge*>(&screen) != nullptr;
}
