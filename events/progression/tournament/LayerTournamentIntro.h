#pragma once

// The tournament's start popup; it marks the run's start as shown.

#include "engine/Node.h"

#include <memory>

class LayerTournamentIntro : public engine::Layer {
public:
    static std::shared_ptr<LayerTournamentIntro> create();
    bool init();
};
