#pragma once

// The treasure wheel's plain spin offer, opened by the first close of a wheel screen with a single
// x100 sector.

#include "foundation/PopupBase.h"

#include <memory>

class LayerTreasureWheelOffer : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kBuyTag = 1;
    static std::shared_ptr<LayerTreasureWheelOffer> create();

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
