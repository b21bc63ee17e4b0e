#pragma once

// The magic pair's rules, opened by the event screen's help button.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMagicPairHelp : public PopupBase {
public:
    static constexpr int kCloseTag = 0;

    static std::shared_ptr<LayerMagicPairHelp> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
