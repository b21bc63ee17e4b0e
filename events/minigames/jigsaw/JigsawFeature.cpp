/*
 * Plugs the jigsaw event into the shared activity system: the activity manager gets its end time,
 * time left and reset, and the level-win layer gets its panel, both under kActivityJigsaw.
 */
#include "events/minigames/jigsaw/JigsawFeature.h"

#include "board/LayerLevelWin.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/jigsaw/LayerJigsawLevelWin.h"
#include "foundation/ActivityManager.h"

void registerJigsawFeature() {
    ActivityManager::registerHooks(kActivityJigsaw, {.endTime = &LayerJigsaw::endTime,
                                                     .getLeftTime = &LayerJigsaw::getLeftTime,
                                                     .reset = &LayerJigsaw::reset});
    LayerLevelWin::registerEventPanel(
        {kActivityJigsaw, &LayerJigsawLevelWin::create, LayerJigsawLevelWin::kNodeName});
}
