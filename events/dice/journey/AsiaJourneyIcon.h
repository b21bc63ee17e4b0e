#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class AsiaJourneyIcon : public NodeEventIcon {
public:
    static std::shared_ptr<AsiaJourneyIcon> create();
    AsiaJourneyIcon();

protected:
    void onTap() override;
};
