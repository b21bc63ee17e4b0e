#include "events/dice/journey/AsiaJourneyIcon.h"

#include "events/dice/journey/LayerAsiaJourney.h"
#include "scenes/SceneHome.h"

std::shared_ptr<AsiaJourneyIcon> AsiaJourneyIcon::create() {
    return std::make_shared<AsiaJourneyIcon>();
}

AsiaJourneyIcon::AsiaJourneyIcon()
    : NodeEventIcon("AsiaJourneyIcon", {&LayerAsiaJourney::getLeftTime, 0, 432001}) {}

void AsiaJourneyIcon::onTap() {
    SceneHome::requestLayer(kLayerAsiaJourney);
}
