#pragma once

// A feature screen whose feature is not built yet: it shows nothing but a close button, and its
// closing posts "check_show_layer" so that the home scene's arrival queue goes on. Each feature's
// own screen class derives from it until its feature fills the screen in.

#include "foundation/PopupBase.h"

class PopupStandIn : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr const char* kCloseName = "close";

    /// Adds the close button the first time the screen goes on stage.
    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Closes the screen; the notice follows its removal. Only the first call acts.
    virtual void close();
    engine::Node* getCloseButton() const { return getChildByName(kCloseName); }
};
