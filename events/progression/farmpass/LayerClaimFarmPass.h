#pragma once

// The end-of-pass popup: it arms the move to the next pass and opens the pass popup, whose
// closing resumes the arrival queue (this closing posts nothing).

#include "foundation/PopupBase.h"

#include <memory>

class LayerClaimFarmPass : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kNextTag = 1;

    static std::shared_ptr<LayerClaimFarmPass> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Arms the next pass and opens the pass popup; only the first call acts.
    void close();

private:
    void init();
};
