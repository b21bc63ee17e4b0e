#pragma once

// The one-time guide over the villa view that walks the player through the first purchase.

#include "engine/Node.h"
#include "foundation/PopupBase.h"

#include <memory>

class LayerVillaGuide : public PopupBase {
public:
    static constexpr int kSkipTag = 3;
    static constexpr const char* kSkipName = "skip";
    /// The guide's closing waits for its bubble to fold away before the queue goes on.
    static constexpr float kCloseSeconds = 0.33f + 3.7f;

    static std::shared_ptr<LayerVillaGuide> create();
    /// Shows guide step 1, 3 or another; the guide never returns once shown.
    void show(int step);
    int getStep() const { return step_; }
    /// Posts "check_show_layer" and removes the guide after kCloseSeconds; the first call acts.
    void close();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Node* getSkipButton() const { return getChildByName(kSkipName); }

private:
    int step_ = 0;
};
