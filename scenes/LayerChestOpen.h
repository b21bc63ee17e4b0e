#pragma once

// The popup in which a full chest of the home screen is opened.

#include "foundation/PopupBase.h"

#include <memory>

class LayerChestOpen : public PopupBase {
public:
    static constexpr int kBlueChest = 0;
    static constexpr int kPurpleChest = 1;

    static std::shared_ptr<LayerChestOpen> create();
    bool init();
    /// 0 the blue chest of the level chest, any other value the purple chest of the star chest;
    /// called once, right after creation.
    void setChestType(int type);
    int getChestType() const { return chestType_; }

private:
    int chestType_ = kBlueChest;
};
