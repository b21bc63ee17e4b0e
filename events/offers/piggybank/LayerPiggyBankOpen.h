#pragma once

// The popup after the piggy bank was bought; its collect pays the saved coins.

#include "foundation/PopupBase.h"

#include <memory>

class LayerPiggyBankOpen : public PopupBase {
public:
    static std::shared_ptr<LayerPiggyBankOpen> create();
};
