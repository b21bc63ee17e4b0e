/*
 * Plugs the jackpot into the activity, item and level-win registries, which from then on reach it
 * through the function pointers given here. endTime is passed by address, so the activity hook and
 * the scene share one variable.
 */
#include "events/minigames/jackpot/JackpotFeature.h"

#include "board/LayerLevelWin.h"
#include "events/minigames/jackpot/LayerJackpotWin.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemManager.h"

void registerJackpotFeature() {
    ActivityManager::registerHooks(kActivityJackpot, {.endTime = &SceneJackpot::endTime,
                                                      .getLeftTime = &SceneJackpot::getLeftTime});
    ItemManager::registerFeatureItem(GameItem::JackpotFreeDrops,
                                     {.add = &SceneJackpot::addFreeDrops});
    LayerLevelWin::registerEventPanel(
        {kActivityJackpot, &LayerJackpotWin::create, LayerJackpotWin::kNodeName});
}
