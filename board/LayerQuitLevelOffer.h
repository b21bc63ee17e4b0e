#pragma once

// The level scene's offer shown while leaving a level; the level scene closes it when the video
// it asked for has been watched.

#include "foundation/PopupBase.h"

class LayerQuitLevelOffer : public PopupBase {
public:
    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;

    /// The offer was shown in this level scene; cleared when a level scene starts.
    static bool hasShowAdd3;

    /// Plays the closing frames and removes the offer a third of a second later.
    void close() { closePopup(kCloseStart, kCloseEnd); }
};
