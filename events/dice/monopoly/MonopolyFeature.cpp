/*
 * Connects the monopoly to the rest of the game through function pointers: its run times and reset
 * go to the activity manager, its dice counter to the item manager, and its panel factory to the
 * level-win popup.
 */
#include "events/dice/monopoly/MonopolyFeature.h"

#include "board/LayerLevelWin.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/LayerMonopolyLevelWin.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemManager.h"

void registerMonopolyFeature() {
    ActivityManager::registerHooks(kActivityMonopoly, {.endTime = &LayerMonopoly::endTime,
                                                       .getLeftTime = &LayerMonopoly::getLeftTime,
                                                       .reset = &LayerMonopoly::reset});
    ItemManager::registerFeatureItem(
        GameItem::MonopolyDice,
        {.add = &LayerMonopoly::addDice, .count = &LayerMonopoly::getDiceCount});
    LayerLevelWin::registerEventPanel(
        {kActivityMonopoly, &LayerMonopolyLevelWin::create, LayerMonopolyLevelWin::kNodeName});
}
