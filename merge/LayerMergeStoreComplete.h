#pragma once

// The purchase-complete popup of a merge store pack.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMergeStoreComplete : public PopupBase {
public:
    static std::shared_ptr<LayerMergeStoreComplete> create();

    /// The chest kind of the pack being delivered: 1 or 2.
    static int type;
};
