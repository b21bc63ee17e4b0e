#include "events/dice/dreamdash/LayerDreamIcon.h"

#include "events/dice/dreamdash/LayerDreamDash.h"

std::shared_ptr<LayerDreamIcon> LayerDreamIcon::create() {
    return std::make_shared<LayerDreamIcon>();
}

LayerDreamIcon::LayerDreamIcon()
    : NodeEventIcon("LayerDreamIcon", {&LayerDreamDash::getLeftTime, 1, 432001}) {}
