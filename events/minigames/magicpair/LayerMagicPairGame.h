#pragma once

// The card board of one magic pair stage. Until its cards are dealt it only reports the stage as
// won: its close stores the win and hands back to a new event screen, which shows the finish.

#include "foundation/PopupStandIn.h"

class LayerMagicPairGame : public PopupStandIn {
public:
    void close() override;
};
