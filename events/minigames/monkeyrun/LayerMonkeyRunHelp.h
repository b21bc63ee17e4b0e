#pragma once

// The monkey run's rules popup: the magic pair's rules in the run's own layout.

#include "events/minigames/magicpair/LayerMagicPairHelp.h"

#include <memory>

class LayerMonkeyRunHelp : public LayerMagicPairHelp {
public:
    static std::shared_ptr<LayerMonkeyRunHelp> create();
};
