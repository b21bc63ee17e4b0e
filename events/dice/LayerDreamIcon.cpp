/*
 * Shows the dream dash as an event icon that takes its left time from LayerDreamDash.
 */
#include "events/dice/LayerDreamIcon.h"

#include "events/dice/LayerDreamDash.h"

std::shared_ptr<LayerDreamIcon> LayerDreamIcon::create() {
    return std::make_shared<LayerDreamIcon>();
}

LayerDreamIcon::LayerDreamIcon()
    : NodeEventIcon("LayerDreamIcon", {&LayerDreamDash::getLeftTime, 1, 432001}) {}
