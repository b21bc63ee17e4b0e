#include "events/progression/farmpass/LayerClaimFarmPass.h"

#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"

std::shared_ptr<LayerClaimFarmPass> LayerClaimFarmPass::create() {
    return std::make_shared<LayerClaimFarmPass>();
}

void LayerClaimFarmPass::close() {
    if (!closePopup(0, 0)) {
        return;
    }
    setStoredInt("flower_reset", 1);
    SceneHome::requestLayer(kLayerFarmPass);
}
