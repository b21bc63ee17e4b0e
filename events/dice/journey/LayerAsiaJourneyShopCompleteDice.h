#pragma once

// The follow-up of a journey pack: it shows the five extra dice, which the complete popup has
// already credited with the pack.

#include "foundation/PopupBase.h"

class LayerAsiaJourneyShopCompleteDice : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyShopCompleteDice";
    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    bool built_ = false;
};
