#include "events/minigames/jackpot/LayerJackpotIcon.h"

#include "events/minigames/jackpot/SceneJackpot.h"

std::shared_ptr<LayerJackpotIcon> LayerJackpotIcon::create() {
    return std::make_shared<LayerJackpotIcon>();
}

LayerJackpotIcon::LayerJackpotIcon()
    : NodeEventIcon("LayerJackpotIcon", {&SceneJackpot::getLeftTime, 0, 172801}) {}
