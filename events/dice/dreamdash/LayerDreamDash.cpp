#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/GameStatics.h"
#include "scenes/SceneHome.h"

#include "engine/NotificationCenter.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

int LayerDreamDash::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerDreamDash::endTime = -1; });
} // namespace

int LayerDreamDash::getLeftTime() {
    return eventLeftTime(endTime, "dream_endTime", kRunLength);
}

void LayerDreamDash::resetData() {
    const int now = nowSeconds();
    setStoredInt("m_arrowIndex", 0);
    setStoredInt("show_reward_times", 0);
    setStoredInt("dice_index", 1);
    const std::string roundKey = "dice_level_" + std::to_string(getStoredInt("dice_index", 1));
    setStoredInt(roundKey, 0);
    const int stage = getStoredInt(roundKey, 0);
    setStoredBool("initDeamData", false);
    setStoredInt("dice_count", 3);
    setStoredInt("dream_ticket", 0);
    setStoredInt("collect_money", 0);
    storeEndTime("dream_endTime", now + kRunLength);
    setStoredInt("dice_level_old", 0);
    setStoredBool("showDiceLevelAni", false);
    setStoredInt("gold_star_" + std::to_string(stage), 0);
    storeEndTime("giftTime_endTime", now + 600);
}

void LayerDreamDash::addDice(int n) {
    const long long dice = static_cast<long long>(getStoredInt("dice_count", 3)) + n;
    setStoredInt("dice_count", static_cast<int>(std::clamp<long long>(dice, 0, INT_MAX)));
    engine::NotificationCenter::getInstance().post("add_dice_num");
}

bool LayerDreamDash::shouldAutoShow() {
    const int shown = getStoredInt("dream_showtime", 0);
    const int now = nowSeconds();
    const int left = getLeftTime();
    const bool early = left >= kRunLength - 14 && left <= kRunLength;
    const bool tickets = left >= 1 && getStoredInt("dream_ticket", 0) == 12;
    if (!early && !tickets) {
        return false;
    }
    return shown == 0 || static_cast<long long>(now) - shown > 1020;
}

void LayerDreamDash::onEnter() {
    PopupStandIn::onEnter();
    setStoredInt("dream_showtime", nowSeconds());
}

void LayerDreamDash::openDreamDash() {
    SceneHome::requestLayer(getStoredBool("showDreamDashLevelGuide", false) ? kLayerDreamDash
                                                                            : kLayerDreamDashLevel);
}
