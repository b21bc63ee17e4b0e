#include "events/progression/tournament/LayerTournamentIntro.h"

#include "foundation/PlatformServices.h"

std::shared_ptr<LayerTournamentIntro> LayerTournamentIntro::create() {
    auto layer = std::make_shared<LayerTournamentIntro>();
    return layer->init() ? layer : nullptr;
}

bool LayerTournamentIntro::init() {
    setName("LayerTournamentIntro");
    setStoredInt("tournament_showed", 1);
    return true;
}
