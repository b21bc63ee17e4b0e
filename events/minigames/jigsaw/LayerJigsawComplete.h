#pragma once

// The purchase-complete popup of a jigsaw shop pack.

#include "foundation/PopupBase.h"

#include <memory>

class LayerJigsawComplete : public PopupBase {
public:
    static std::shared_ptr<LayerJigsawComplete> create();

    /// The Java message of the pack being delivered, 87..89.
    static int buyIndex;
};
