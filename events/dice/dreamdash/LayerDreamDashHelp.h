#pragma once

// The dream dash's rules popup, opened by the help buttons of the stage map and the board.

#include "foundation/PopupBase.h"

#include <memory>

class LayerDreamDashHelp : public PopupBase {
public:
    static constexpr int kCloseTag = 0;

    static std::shared_ptr<LayerDreamDashHelp> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
