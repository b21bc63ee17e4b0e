#pragma once

// The pay-out popup of a bought piggy bank. The saved coins are held as a pending credit from its
// creation, inside the delivery's store batch; collect flies them to the coin counter of the
// running scene, and a popup that goes first (or a killed process, at the next launch) pays them
// at once.

#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <memory>

class LayerPiggyBankOpen : public PopupBase {
public:
    static constexpr int kCollectTag = 0;

    static std::shared_ptr<LayerPiggyBankOpen> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    int getAmount() const { return payout_.getAmount(); }

private:
    void init();

    PendingReward payout_;
};
