#pragma once

// The popup after the big win: the new run was stored with the big win's claim, so closing it
// only brings the board back to its start.

#include "foundation/PopupBase.h"

class LayerAsiaJourneyRestart : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyRestart";
    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    bool built_ = false;
};
