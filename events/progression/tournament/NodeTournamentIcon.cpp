#include "events/progression/tournament/NodeTournamentIcon.h"

#include "engine/NotificationCenter.h"
#include "events/progression/tournament/LayerTournament.h"

std::shared_ptr<NodeTournamentIcon> NodeTournamentIcon::create() {
    return std::make_shared<NodeTournamentIcon>();
}

NodeTournamentIcon::NodeTournamentIcon()
    : NodeEventIcon("NodeTournamentIcon", {&LayerTournament::getLeftTime, 1, 172801}) {
    engine::NotificationCenter::getInstance().addObserver(this, "update_monthly_icon",
                                                          [this] { refreshView(); });
}

NodeTournamentIcon::~NodeTournamentIcon() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}
