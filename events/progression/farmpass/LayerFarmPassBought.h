#pragma once

// The popup after the farm pass's VIP track was bought.

#include "foundation/PopupBase.h"

#include <memory>

class LayerFarmPassBought : public PopupBase {
public:
    static std::shared_ptr<LayerFarmPassBought> create();
};
