#include "events/offers/wheel/LayerTreasureWheel.h"

#include "engine/KeyValueStore.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

int LayerTreasureWheel::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerTreasureWheel::endTime = -1; });
} // namespace

int LayerTreasureWheel::getLeftTime() {
    return eventLeftTime(endTime, "treasure_wheel_endtime", kRunLength);
}

void LayerTreasureWheel::reset() {
    endTime = nowSeconds() + kRunLength;
    storeEndTime("treasure_wheel_endtime", endTime);
    setStoredInt("treasure_wheel_bought", 0);
    engine::KeyValueStore::instance().setString("treasure_wheel_elite", "");
    setStoredInt("treasure_wheel_bought_times", 0);
}

void LayerTreasureWheel::refreshView() {
    ++refreshCount;
}

void LayerTreasureWheel::setBought(bool bought) {
    setStoredBool("treasure_wheel_bought", bought);
    if (bought) {
        engine::KeyValueStore::instance().addInt("treasure_wheel_bought_times", 1, 0);
    }
}

bool LayerTreasureWheel::shouldAutoShow() {
    return getLeftTime() > 0 && getStoredInt("treasure_wheel_canshow", 0) == 0;
}

void LayerTreasureWheel::markShown() {
    setStoredInt("treasure_wheel_canshow", 1);
}
