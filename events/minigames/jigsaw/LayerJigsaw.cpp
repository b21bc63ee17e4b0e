#include "events/minigames/jigsaw/LayerJigsaw.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

int LayerJigsaw::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerJigsaw::endTime = -1; });
} // namespace

int LayerJigsaw::getLeftTime() {
    return eventLeftTime(endTime, "jigsaw_endtime", kRunLength);
}

void LayerJigsaw::reset() {
    std::vector<int> configs = ::loadConfigs("jigsaw_config", kConfigCount);
    const int guideStep = configs[kGuideStepEntry];
    configs.assign(kConfigCount, 0);
    configs[kGuideStepEntry] = guideStep;
    configs[kDiceEntry] = 2;
    ::saveConfigs("jigsaw_config", configs);
}

int LayerJigsaw::getGuideStep() {
    return ::loadConfigs("jigsaw_config", kConfigCount)[kGuideStepEntry];
}

void LayerJigsaw::setGuideStep(int step) {
    std::vector<int> configs = ::loadConfigs("jigsaw_config", kConfigCount);
    configs[kGuideStepEntry] = step;
    ::saveConfigs("jigsaw_config", configs);
}

void LayerJigsaw::refreshView() {
    ++refreshCount;
}
