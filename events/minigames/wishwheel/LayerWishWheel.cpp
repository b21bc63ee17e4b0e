#include "events/minigames/wishwheel/LayerWishWheel.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

int LayerWishWheel::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerWishWheel::endTime = -1; });
} // namespace

int LayerWishWheel::getLeftTime() {
    return eventLeftTime(endTime, "wish_wheel_endtime", kRunLength);
}

void LayerWishWheel::reset() {
    setStoredInt("ww_spin_times", 0);
    setStoredInt("wwreward", 30);
    setStoredInt("wwt", 10);
}

void LayerWishWheel::refreshView() {
    ++refreshCount;
}
