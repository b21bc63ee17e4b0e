/*
 * Marks the guide as shown on entry, so later LayerDreamDash::openDreamDash() calls request the
 * board instead.
 */
#include "events/dice/LayerDreamDashLevel.h"

#include "foundation/PlatformServices.h"

void LayerDreamDashLevel::onEnter() {
    PopupStandIn::onEnter();
    setStoredBool("showDreamDashLevelGuide", true);
}
