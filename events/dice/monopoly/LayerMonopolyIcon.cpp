#include "events/dice/monopoly/LayerMonopolyIcon.h"

#include "events/dice/monopoly/LayerMonopoly.h"

std::shared_ptr<LayerMonopolyIcon> LayerMonopolyIcon::create() {
    return std::make_shared<LayerMonopolyIcon>();
}

LayerMonopolyIcon::LayerMonopolyIcon()
    : NodeEventIcon("LayerMonopolyIcon", {&LayerMonopoly::getLeftTime, 0, 432001}) {}
