#include "events/dice/dreamdash/DreamDashFeature.h"

#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemManager.h"

void registerDreamDashFeature() {
    ActivityManager::registerHooks(kActivityDreamDash, {.endTime = &LayerDreamDash::endTime,
                                                        .getLeftTime = &LayerDreamDash::getLeftTime,
                                                        .reset = &LayerDreamDash::resetData});
    ItemManager::registerFeatureItem(GameItem::DreamDashDice, {.add = &LayerDreamDash::addDice});
}
