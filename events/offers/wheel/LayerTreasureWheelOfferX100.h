#pragma once

// The treasure wheel's spin offer.

#include "foundation/PopupBase.h"

#include <memory>

class LayerTreasureWheelOfferX100 : public PopupBase {
public:
    static std::shared_ptr<LayerTreasureWheelOfferX100> create();

    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;
    /// Plays the close sound and frames, and removes the offer a third of a second later.
    void hide();
};
