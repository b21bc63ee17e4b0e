#pragma once

// Closes a completed path of eight stages: either button sends the path back to stage 1.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMagicPairAllDone : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kConfirmTag = 1;

    static std::shared_ptr<LayerMagicPairAllDone> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
