#pragma once

// The merge help popup; closing it leads the merge guide on to the board.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMergeHelp : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerMergeHelp";

    static std::shared_ptr<LayerMergeHelp> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
};
