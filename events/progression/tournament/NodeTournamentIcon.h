#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

class NodeTournamentIcon : public NodeEventIcon {
public:
    static std::shared_ptr<NodeTournamentIcon> create();
    NodeTournamentIcon();
    ~NodeTournamentIcon() override;
};
