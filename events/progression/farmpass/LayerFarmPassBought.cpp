#include "events/progression/farmpass/LayerFarmPassBought.h"

std::shared_ptr<LayerFarmPassBought> LayerFarmPassBought::create() {
    return std::make_shared<LayerFarmPassBought>();
}
