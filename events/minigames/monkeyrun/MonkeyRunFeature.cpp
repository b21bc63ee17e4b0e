/*
 * Gives the activity scheduler the monkey run's end time, time left and reset, and the level-win
 * column the factory of its ticket line, both under the same activity id.
 */
#include "events/minigames/monkeyrun/MonkeyRunFeature.h"

#include "board/LayerLevelWin.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/monkeyrun/LayerMonkeyRunLevelWin.h"
#include "foundation/ActivityManager.h"

void registerMonkeyRunFeature() {
    ActivityManager::registerHooks(kActivityMonkeyRun, {.endTime = &LayerMonkeyRun::endTime,
                                                        .getLeftTime = &LayerMonkeyRun::getLeftTime,
                                                        .reset = &LayerMonkeyRun::resetData});
    LayerLevelWin::registerEventPanel(
        {kActivityMonkeyRun, &LayerMonkeyRunLevelWin::createForColumn, "LayerMonkeyRunLevelWin"});
}
