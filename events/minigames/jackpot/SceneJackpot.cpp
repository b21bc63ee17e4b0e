#include "events/minigames/jackpot/SceneJackpot.h"
#include <memory>

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>

int SceneJackpot::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { SceneJackpot::endTime = -1; });
} // namespace

int SceneJackpot::getLeftTime() {
    return eventLeftTime(endTime, "jackpot_endTime", kRunLength);
}

void SceneJackpot::addFreeDrops(int n) {
    const long long drops = static_cast<long long>(getStoredInt("dropFreeCount", 0)) + n;
    setStoredInt("dropFreeCount", static_cast<int>(std::clamp<long long>(drops, 0, INT_MAX)));
}

bool SceneJackpot::shouldAutoShow() {
    if (getLeftTime() <= 0 || getStoredInt("dropFreeCount", 0) <= 1) {
        return false;
    }
    const int shown = getStoredInt("last_jack_showtime", 0);
    return shown == 0 || static_cast<long long>(nowSeconds()) - shown > 780;
}

void SceneJackpot::markShown() {
    setStoredInt("last_jack_showtime", nowSeconds());
}

std::shared_ptr<SceneJackpot> SceneJackpot::createScene() {
    auto scene = std::make_shared<SceneJackpot>();
    scene->setName("SceneJackpot");
    auto close = engine::Button::create();
    close->setContentSize({100.0f, 100.0f});
    close->setPosition({620.0f, 1180.0f});
    close->setTag(kCloseTag);
    scene->addChild(close, 1, "close");
    // Back from another scene: the home scene's queue then shows one popup at most.
    bindWidgetTouch(close.get(), scene, [](engine::Widget* button, engine::TouchEventType type) {
        applyButtonPressLook(button, type);
        if (type == engine::TouchEventType::Ended) {
            button->setEnabled(false);
            SceneHome::enterFrom(kEnterFromOtherScene);
        }
    });
    return scene;
}
