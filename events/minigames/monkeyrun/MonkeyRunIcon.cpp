/*
 * Gives the shared icon base the event's left time, ticket check and playable levels as functions,
 * and on a tap puts the event's main screen on the running scene.
 */
#include "events/minigames/monkeyrun/MonkeyRunIcon.h"

#include "engine/Director.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "scenes/SceneHome.h"

#include <string>

namespace {
constexpr int kIconLayoutEntry = 3475;
} // namespace

std::shared_ptr<MonkeyRunIcon> MonkeyRunIcon::create() {
    return std::make_shared<MonkeyRunIcon>();
}

MonkeyRunIcon::MonkeyRunIcon()
    : NodeStagePathIcon("MonkeyRunIcon",
                        {&LayerMonkeyRun::getLeftTime, 0, LayerMonkeyRun::kRunLength + 1},
                        kIconLayoutEntry, -1,
                        {&LayerMonkeyRun::hasEnoughTickets, &LayerMonkeyRun::getPlayableLevels}) {}

void MonkeyRunIcon::onTap() {
    playSound(PopupBase::kClickSound);
    engine::Node* scene = engine::Director::getInstance().getRunningScene();
    const std::string name = getEncString(SceneHome::kMonkeyRunEntry);
    // The one name serves both lookup and insertion, so a tap while the screen is open only plays
    // the sound; without a running scene nothing is added.
    if (scene && !scene->getChildByName(name)) {
        scene->addChild(std::make_shared<LayerMonkeyRun>(), 0, name);
    }
}
