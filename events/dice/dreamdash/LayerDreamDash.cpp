#include "events/dice/dreamdash/LayerDreamDash.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "events/dice/dreamdash/DreamDashRules.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <string>

int LayerDreamDash::endTime = -1;
bool LayerDreamDash::bFirstBuy = false;

namespace {
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerDreamDash::endTime = -1;
    LayerDreamDash::bFirstBuy = false;
});
} // namespace

int LayerDreamDash::getLeftTime() {
    return eventLeftTime(endTime, "dream_endTime", kRunLength);
}

void LayerDreamDash::resetData() {
    const int now = nowSeconds();
    // Not one batch: the round and stage are read back from what was just written.
    setStoredInt("m_arrowIndex", 0);
    setStoredInt("show_reward_times", 0);
    setStoredInt("dice_index", 1);
    const std::string roundKey = "dice_level_" + std::to_string(getStoredInt("dice_index", 1));
    setStoredInt(roundKey, 0);
    const int stage = getStoredInt(roundKey, 0);
    setStoredBool("initDeamData", false);
    setStoredInt("dice_count", kStartDice);
    setStoredInt("dream_ticket", 0);
    setStoredInt("collect_money", 0);
    storeEndTime("dream_endTime", now + kRunLength);
    setStoredInt("dice_level_old", 0);
    setStoredBool("showDiceLevelAni", false);
    setStoredInt("gold_star_" + std::to_string(stage), 0);
    storeEndTime("giftTime_endTime", now + kGiftCycleSeconds);
}

int LayerDreamDash::getDiceCount() {
    return getStoredInt("dice_count", kStartDice);
}

void LayerDreamDash::setDiceCount(int n) {
    setStoredInt("dice_count", n);
}

void LayerDreamDash::addDice(int n) {
    const long long dice = static_cast<long long>(getDiceCount()) + n;
    setStoredInt("dice_count", static_cast<int>(std::clamp<long long>(dice, 0, INT_MAX)));
    engine::NotificationCenter::getInstance().post("add_dice_num");
}

int LayerDreamDash::getTickets() {
    return getStoredInt("dream_ticket", 0);
}

void LayerDreamDash::convertTickets() {
    const int tickets = getTickets();
    if (tickets < kDreamDashTicketsPerBar) {
        return;
    }
    const int dice = std::max(0, dreamDashDiceShown(getDiceCount(), tickets));
    // Dice and tickets in one batch, so a killed process neither loses nor doubles a bar; the
    // notice goes once both are stored.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt("dice_count", dice);
        setStoredInt("dream_ticket", tickets % kDreamDashTicketsPerBar);
    });
    engine::NotificationCenter::getInstance().post("add_dice_num");
}

bool LayerDreamDash::shouldAutoShow() {
    const int shown = getStoredInt("dream_showtime", 0);
    const int now = nowSeconds();
    return dreamDashAutoShows(getLeftTime(), getTickets(), shown, now);
}

void LayerDreamDash::onEnter() {
    PopupStandIn::onEnter();
    setStoredInt("dream_showtime", nowSeconds());
}

void LayerDreamDash::openDreamDash() {
    SceneHome::requestLayer(getStoredBool("showDreamDashLevelGuide", false) ? kLayerDreamDash
                                                                            : kLayerDreamDashLevel);
}
