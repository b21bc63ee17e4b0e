#include "events/progression/farmpass/LayerClaimFarmPass.h"

std::shared_ptr<LayerClaimFarmPass> LayerClaimFarmPass::create() {
    return std::make_shared<LayerClaimFarmPass>();
}
