/*
 * Hands LayerTournament's end-time cache, left time, reset and start test to the scheduler; until
 * this has run, a pass neither lists nor starts the tournament.
 */
#include "events/progression/tournament/TournamentFeature.h"

#include "events/progression/tournament/LayerTournament.h"
#include "foundation/ActivityManager.h"

void registerTournamentFeature() {
    ActivityManager::registerHooks(kActivityTournament,
                                   {.endTime = &LayerTournament::endTime,
                                    .getLeftTime = &LayerTournament::getLeftTime,
                                    .reset = &LayerTournament::reset,
                                    .startIfDue = &LayerTournament::startIfDue});
}
