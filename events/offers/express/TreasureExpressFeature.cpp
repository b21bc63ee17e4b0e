/*
 * Connects the event to the activity manager and the level-win popup through function pointers, so
 * neither needs an instance of the screen.
 */
#include "events/offers/express/TreasureExpressFeature.h"

#include "board/LayerLevelWin.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/express/LayerTreasureExpressTicketsWon.h"
#include "foundation/ActivityManager.h"

void registerTreasureExpressFeature() {
    ActivityManager::registerHooks(kActivityTreasureExpress,
                                   {.endTime = &LayerTreasureExpress::endTime,
                                    .getLeftTime = &LayerTreasureExpress::getLeftTime,
                                    .reset = &LayerTreasureExpress::reset});
    // Can stay registered between runs, since the creator returns null while no time is left.
    LayerLevelWin::registerEventPanel({kActivityTreasureExpress,
                                       &LayerTreasureExpressTicketsWon::createForLevelWin,
                                       "LayerTreasureExpressTicketsWon"});
}
