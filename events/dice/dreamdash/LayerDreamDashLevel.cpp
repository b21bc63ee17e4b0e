#include "events/dice/dreamdash/LayerDreamDashLevel.h"

#include "foundation/PlatformServices.h"

void LayerDreamDashLevel::onEnter() {
    PopupStandIn::onEnter();
    setStoredBool("showDreamDashLevelGuide", true);
    // The automatic opening waits from the first showing of the map.
    if (getStoredInt("dream_showtime", 0) == 0) {
        setStoredInt("dream_showtime", nowSeconds());
    }
}
