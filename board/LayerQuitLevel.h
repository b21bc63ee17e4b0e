#pragma once

// The popup that confirms leaving a running level when nothing collected in it would be lost;
// quitting returns home without a loss and the saved board stays for the next attempt.

#include "foundation/PopupBase.h"

#include <memory>

class LayerQuitLevel : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerQuitLevel";
    static constexpr int kOpenEnd = 20;
    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;

    /// Cleared when the level scene starts. Nothing marks a level as played, so quitting here
    /// never costs a life; only the confirmation of collected items leads to the lose popup.
    static bool hasPlayed;

    static std::shared_ptr<LayerQuitLevel> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
};
