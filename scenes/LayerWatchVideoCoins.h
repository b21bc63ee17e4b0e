#pragma once

// The offer of a rewarded video for coins that the home scene's arrival queue makes from level 60.

#include "foundation/PopupBase.h"

class LayerWatchVideoCoins : public PopupBase {
public:
    static constexpr const char* kAskedKey = "watchx2";
    static constexpr int kMinLevel = 60;
    static constexpr int kOfferEvery = 13;

    /// From level 60 every call counts in "watchx2"; the 13th, 26th, ... call answers true.
    static bool shouldOffer();
};
