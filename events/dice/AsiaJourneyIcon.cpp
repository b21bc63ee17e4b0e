/*
 * Shows the Asia journey as an event icon: it takes its left time from LayerAsiaJourney and a tap
 * requests that layer.
 */
#include "events/dice/AsiaJourneyIcon.h"

#include "events/dice/LayerAsiaJourney.h"
#include "scenes/SceneHome.h"

std::shared_ptr<AsiaJourneyIcon> AsiaJourneyIcon::create() {
    return std::make_shared<AsiaJourneyIcon>();
}

AsiaJourneyIcon::AsiaJourneyIcon()
    : NodeEventIcon("AsiaJourneyIcon", {&LayerAsiaJourney::getLeftTime, 0, 432001}) {}

void AsiaJourneyIcon::onTap() {
    SceneHome::requestLayer(kLayerAsiaJourney);
}
