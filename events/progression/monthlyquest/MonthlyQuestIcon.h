#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

// Shown above player level 66; redraws on "update_monthly_icon".
class MonthlyQuestIcon : public NodeEventIcon {
public:
    static std::shared_ptr<MonthlyQuestIcon> create();
    MonthlyQuestIcon();
    ~MonthlyQuestIcon() override;
    bool shouldShow() const override;

protected:
    void onTap() override;
};
