#include "scenes/LayerGuide.h"

std::weak_ptr<LayerGuide> LayerGuide::instance;

std::shared_ptr<LayerGuide> LayerGuide::create() {
    auto guide = std::make_shared<LayerGuide>();
    instance = guide;
    return guide;
}
