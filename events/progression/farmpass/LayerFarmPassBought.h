#pragma once

// The popup after the farm pass's VIP track was bought; its close opens the reached VIP steps.

#include "foundation/PopupBase.h"

#include <memory>

class LayerFarmPassBought : public PopupBase {
public:
    static constexpr int kOkTag = 0;

    static std::shared_ptr<LayerFarmPassBought> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void init();
};
