#pragma once

// The tournament's start popup; it marks the run's start as shown.

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

#include <memory>

class LayerTournamentIntro : public PopupStandIn {
public:
    static std::shared_ptr<LayerTournamentIntro> create();
    bool init();
};
