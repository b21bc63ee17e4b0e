#include "events/dice/dreamdash/LayerDreamDashLevel.h"

#include "foundation/PlatformServices.h"

void LayerDreamDashLevel::onEnter() {
    engine::Layer::onEnter();
    setStoredBool("showDreamDashLevelGuide", true);
}
