#include "events/minigames/jigsaw/JigsawFeature.h"

#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "foundation/ActivityManager.h"

void registerJigsawFeature() {
    ActivityManager::registerHooks(kActivityJigsaw, {.endTime = &LayerJigsaw::endTime,
                                                     .getLeftTime = &LayerJigsaw::getLeftTime,
                                                     .reset = &LayerJigsaw::reset});
}
