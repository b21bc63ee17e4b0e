#pragma once

// The purchase-complete popup of a merge store pack: the chest of the pack's kind and its coins.

#include "merge/MergePopup.h"

#include <memory>

class LayerMergeStoreComplete : public MergePopup {
public:
    static constexpr int kCloseTag = 0;

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeStoreComplete> create();

    /// The chest kind of the pack being delivered: 1 or 2, set before the popup is created.
    static int type;

    void onButtonTouch(engine::Widget* button, engine::TouchEventType touch) override;

private:
    bool init();
};
