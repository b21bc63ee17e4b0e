#pragma once

// The purchase-complete popup of a bought treasure-express train.

#include "foundation/PopupBase.h"

#include <memory>

class LayerSaleTreasureExpressComplete : public PopupBase {
public:
    static std::shared_ptr<LayerSaleTreasureExpressComplete> create();
};
