#include "events/minigames/monkeyrun/MonkeyRunIcon.h"

#include "events/minigames/monkeyrun/LayerMonkeyRun.h"

std::shared_ptr<MonkeyRunIcon> MonkeyRunIcon::create() {
    return std::make_shared<MonkeyRunIcon>();
}

MonkeyRunIcon::MonkeyRunIcon()
    : NodeEventIcon("MonkeyRunIcon", {&LayerMonkeyRun::getLeftTime, 0, 172801}) {}
