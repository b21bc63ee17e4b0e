#include "villa/LayerVillaGuide.h"

std::shared_ptr<LayerVillaGuide> LayerVillaGuide::create() {
    auto guide = std::make_shared<LayerVillaGuide>();
    guide->setName("LayerVillaGuide");
    return guide;
}

void LayerVillaGuide::show(int step) {
    step_ = step;
}
