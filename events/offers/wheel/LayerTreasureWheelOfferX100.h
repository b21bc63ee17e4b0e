#pragma once

// The treasure wheel's spin offer shown once the wheel holds two or more x100 sectors.

#include "foundation/PopupBase.h"

#include <memory>

class LayerTreasureWheelOfferX100 : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kBuyTag = 1;
    static std::shared_ptr<LayerTreasureWheelOfferX100> create();

    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;
    /// Plays the close sound and frames, and removes the offer a third of a second later.
    void hide();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
