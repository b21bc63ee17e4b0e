#pragma once

// Tells the player that the journey task ran out and a new one has replaced it.

#include "foundation/PopupBase.h"

class LayerAsiaJourneyTaskExpired : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyTaskExpired";

    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    bool built_ = false;
};
