#include "events/progression/shell/LayerShellIcon.h"

#include "events/progression/shell/LayerShellEvent.h"

std::shared_ptr<LayerShellIcon> LayerShellIcon::create() {
    return std::make_shared<LayerShellIcon>();
}

LayerShellIcon::LayerShellIcon()
    : NodeEventIcon("LayerShellIcon", {&LayerShellEvent::getLeftTime, 1, 259201}) {}
