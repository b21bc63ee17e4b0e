/*
 * Hooks the shell floors event in under one activity id: the activity manager gets its end-time,
 * time-left and reset functions, and the level-win layer gets the factory that builds its ticket
 * panel.
 */
#include "events/progression/shell/ShellFloorsFeature.h"

#include "board/LayerLevelWin.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/shell/NodeShellTickets.h"
#include "foundation/ActivityManager.h"

void registerShellFloorsFeature() {
    ActivityManager::registerHooks(kActivityShellFloors,
                                   {.endTime = &LayerShellEvent::endTime,
                                    .getLeftTime = &LayerShellEvent::getLeftTime,
                                    .reset = &LayerShellEvent::resetData});
    LayerLevelWin::registerEventPanel(
        {kActivityShellFloors, &NodeShellTickets::createForColumn, "NodeShellTickets"});
}
