/*
 * Connects the dream dash to the shared managers: its run to ActivityManager, its dice to
 * ItemManager and its panel to the level-win screen. Nothing else here calls the event directly.
 */
#include "events/dice/dreamdash/DreamDashFeature.h"

#include "board/LayerLevelWin.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashWin.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"

#include <string>

namespace {
constexpr int kWinPanelNameEntry = 3565;
} // namespace

void registerDreamDashFeature() {
    // The hook gets endTime's address, not a copy, so it refers to the same variable getLeftTime()
    // uses.
    ActivityManager::registerHooks(kActivityDreamDash, {.endTime = &LayerDreamDash::endTime,
                                                        .getLeftTime = &LayerDreamDash::getLeftTime,
                                                        .reset = &LayerDreamDash::resetData});
    // Dice granted as an item go through addDice(), with its clamp and its notice.
    ItemManager::registerFeatureItem(GameItem::DreamDashDice, {.add = &LayerDreamDash::addDice});
    // The column keeps the name's pointer for the process's life.
    static const std::string winPanelName = getEncString(kWinPanelNameEntry);
    LayerLevelWin::registerEventPanel(
        {kActivityDreamDash, &LayerDreamDashWin::createForLevelWin, winPanelName.c_str()});
}
