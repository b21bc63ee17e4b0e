#pragma once

// A journey popup whose screen comes later: a close button only. It opens over the board, not
// from the arrival queue, so its closing posts nothing.

#include "foundation/PopupStandIn.h"

class JourneyPopupStandIn : public PopupStandIn {
public:
    void close() override { closePopup(0, 0); }
};
