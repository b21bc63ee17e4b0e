#pragma once

// Ends a completed monkey run of eight stages: its button starts the run again at stage 1 and
// counts the restart.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMonkeyRunAllDone : public PopupBase {
public:
    static constexpr int kConfirmTag = 1;
    static std::shared_ptr<LayerMonkeyRunAllDone> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
