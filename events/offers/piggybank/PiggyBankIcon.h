#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

// Hidden once the bank's period is over or the bank was bought.
class PiggyBankIcon : public NodeEventIcon {
public:
    static std::shared_ptr<PiggyBankIcon> create();
    PiggyBankIcon();
    bool shouldShow() const override;

protected:
    void onTap() override;
};
