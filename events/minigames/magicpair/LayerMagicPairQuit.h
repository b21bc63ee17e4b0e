#pragma once

// Asks before the card board is given up: quit leaves the board (its tickets stay spent) for the
// event screen; continue goes back to the board as it was.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMagicPairQuit : public PopupBase {
public:
    static constexpr int kContinueTag = 0;
    static constexpr int kQuitTag = 1;

    static std::shared_ptr<LayerMagicPairQuit> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
