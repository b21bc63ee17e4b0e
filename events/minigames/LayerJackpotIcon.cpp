/*
 * Sets up the jackpot's icon by giving NodeEventIcon its name and a window of
 * SceneJackpot::getLeftTime, 0 and 172801.
 */
#include "events/minigames/LayerJackpotIcon.h"

#include "events/minigames/SceneJackpot.h"

std::shared_ptr<LayerJackpotIcon> LayerJackpotIcon::create() {
    return std::make_shared<LayerJackpotIcon>();
}

LayerJackpotIcon::LayerJackpotIcon()
    : NodeEventIcon("LayerJackpotIcon", {&SceneJackpot::getLeftTime, 0, 172801}) {}
