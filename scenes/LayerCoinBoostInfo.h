#pragma once

// The info popup of the timed level-coin boost, opened by its home-screen icon; it pays nothing.

#include "foundation/PopupBase.h"

#include <memory>

class LayerCoinBoostInfo : public PopupBase {
public:
    static std::shared_ptr<LayerCoinBoostInfo> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    engine::Node* layoutRoot = nullptr;
};
