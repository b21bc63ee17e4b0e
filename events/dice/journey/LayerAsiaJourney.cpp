#include "events/dice/journey/LayerAsiaJourney.h"

// [SECTION] Event state
// [SECTION] Board screen

#include "engine/Diagnostics.h"
#include "engine/NotificationCenter.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

// =================================================================================================
// [SECTION] Event state
// =================================================================================================

std::vector<int> LayerAsiaJourney::configs;
int LayerAsiaJourney::endTime = -1;
bool LayerAsiaJourney::isRunning = false;

namespace {

[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerAsiaJourney::configs.clear();
    LayerAsiaJourney::endTime = -1;
    LayerAsiaJourney::isRunning = false;
});

void post(const char* notice) {
    engine::NotificationCenter::getInstance().post(notice);
}

int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

} // namespace

// The store is read again on every operation (its values are cached in memory), so the vector
// always follows what is stored.
void LayerAsiaJourney::loadConfigs() {
    configs = ::loadConfigs(kConfigKey, kConfigCount, 2);
    for (std::size_t fixed : journeyClampStored(configs)) {
        engine::Diagnostics::report("store", kConfigKey,
                                    "field " + std::to_string(fixed) + " out of range");
    }
    if (!journeyHasValidTask(configs)) {
        engine::Diagnostics::report("store", kConfigKey, "unknown task kind");
        newTask();
    }
}

void LayerAsiaJourney::saveConfigs() {
    ::saveConfigs(kConfigKey, configs);
}

int LayerAsiaJourney::field(std::size_t index) {
    loadConfigs();
    return configs[index];
}

void LayerAsiaJourney::setField(std::size_t index, int value) {
    loadConfigs();
    configs[index] = value;
    saveConfigs();
}

void LayerAsiaJourney::reset() {
    loadConfigs();
    configs = journeyNewRun(configs);
    newTask();
}

int LayerAsiaJourney::getLeftTime() {
    return eventLeftTime(endTime, "asiajourney_endtime", kRunLength);
}

bool LayerAsiaJourney::shouldAutoShow() {
    loadConfigs();
    return journeyShouldAutoShow(configs, nowSeconds());
}

void LayerAsiaJourney::markShown() {
    setField(kJourneyLastShown, nowSeconds());
}

int LayerAsiaJourney::getTickets() {
    return field(kJourneyTickets);
}

void LayerAsiaJourney::addTickets(int n) {
    loadConfigs();
    setField(kJourneyTickets, clampToInt(static_cast<long long>(configs[kJourneyTickets]) + n));
}

int LayerAsiaJourney::getDice() {
    return field(kJourneyDice);
}

void LayerAsiaJourney::addDice(int n) {
    loadConfigs();
    // Saved before the notice: its observers read the stored dice.
    setField(kJourneyDice, clampToInt(static_cast<long long>(configs[kJourneyDice]) + n));
    post("aisa_dice_changed");
}

void LayerAsiaJourney::convertTickets() {
    loadConfigs();
    const int dice = journeyConvertTickets(configs);
    if (dice == 0) {
        return;
    }
    // One write: the tickets are never spent without their dice.
    configs[kJourneyDice] = clampToInt(static_cast<long long>(configs[kJourneyDice]) + dice);
    saveConfigs();
    post("aisa_dice_changed");
}

int LayerAsiaJourney::getLastFace() {
    return field(kJourneyLastFace);
}

void LayerAsiaJourney::setLastFace(int i) {
    if (i >= 0 && i <= kJourneyHighestFace) {
        setField(kJourneyLastFace, i);
    }
}

int LayerAsiaJourney::getFaceValue(int i) {
    return journeyFaceValue(i, getSuperDiceSecondsLeft() > 0);
}

int LayerAsiaJourney::getPosition() {
    return field(kJourneyPosition);
}

void LayerAsiaJourney::setPosition(int p) {
    setField(kJourneyPosition, std::clamp(p, 0, kJourneyLastCell));
}

int LayerAsiaJourney::getExtraCoinsSecondsLeft() {
    return journeySecondsLeft(field(kJourneyExtraCoinsEnd), nowSeconds(),
                              kJourneyExtraCoinsMaxLeft);
}

int LayerAsiaJourney::getSuperDiceSecondsLeft() {
    return journeySecondsLeft(field(kJourneySuperDiceEnd), nowSeconds(), kJourneySuperDiceMaxLeft);
}

void LayerAsiaJourney::extendExtraCoins() {
    setField(kJourneyExtraCoinsEnd, journeyExtendedEnd(field(kJourneyExtraCoinsEnd), nowSeconds(),
                                                       kJourneyExtraCoinsMaxLeft));
}

void LayerAsiaJourney::extendSuperDice() {
    setField(kJourneySuperDiceEnd, journeyExtendedEnd(field(kJourneySuperDiceEnd), nowSeconds(),
                                                      kJourneySuperDiceMaxLeft));
}

int LayerAsiaJourney::getBuildingProgress(int i) {
    if (i < 0 || i > kJourneyLastBuilding) {
        return 0;
    }
    return field(kJourneyBuildingProgress + static_cast<std::size_t>(i));
}

void LayerAsiaJourney::setBuildingProgress(int i, int v) {
    loadConfigs();
    if (i >= 0 && i <= kJourneyLastBuilding) {
        configs[kJourneyBuildingProgress + static_cast<std::size_t>(i)] =
            journeyClampedProgress(i, v);
    }
    saveConfigs();
}

int LayerAsiaJourney::getCoinBank() {
    return field(kJourneyCoinBank);
}

void LayerAsiaJourney::setCoinBank(int coins) {
    setField(kJourneyCoinBank, std::max(coins, 0));
}

void LayerAsiaJourney::newTask() {
    if (configs.size() < kConfigCount) {
        configs.resize(kConfigCount, 0);
    }
    const int kindRoll = std::rand();
    const int targetRoll = std::rand();
    journeyDrawTask(configs, nowSeconds(), kindRoll, targetRoll);
    saveConfigs();
    post("aisa_task_changed");
}

int LayerAsiaJourney::getTaskType() {
    return field(kJourneyTaskType);
}

int LayerAsiaJourney::getTaskTarget() {
    loadConfigs();
    return journeyTaskTarget(configs);
}

int LayerAsiaJourney::getTaskProgress() {
    loadConfigs();
    return journeyTaskProgress(configs);
}

void LayerAsiaJourney::setTaskProgress(int n) {
    setField(kJourneyTaskProgress, std::max(n, 0));
}

void LayerAsiaJourney::addTaskProgress(EAsiaJourneyTaskType kind, int n) {
    loadConfigs();
    if (!journeyAddTaskProgress(configs, kind, n)) {
        return;
    }
    saveConfigs();
    post("aisa_task_changed");
}

int LayerAsiaJourney::getTaskSecondsLeft() {
    return journeySecondsLeft(field(kJourneyTaskEnd), nowSeconds(), kJourneyTaskSeconds);
}

int LayerAsiaJourney::getTasksDone() {
    return field(kJourneyTasksDone);
}

void LayerAsiaJourney::setTasksDone(int n) {
    setField(kJourneyTasksDone, std::max(n, 0));
}

int LayerAsiaJourney::getBuildingRewardSecondsLeft(int i) {
    if (i < 0 || i > kJourneyLastBuilding) {
        return 0;
    }
    return journeySecondsLeft(field(kJourneyRewardTimer + static_cast<std::size_t>(i)),
                              nowSeconds(), kJourneyRewardTimerSeconds - 1);
}

void LayerAsiaJourney::startBuildingRewardTimer(int i) {
    if (i >= 0 && i <= kJourneyLastBuilding) {
        setField(kJourneyRewardTimer + static_cast<std::size_t>(i),
                 clampToInt(static_cast<long long>(nowSeconds()) + kJourneyRewardTimerSeconds));
    }
}

int LayerAsiaJourney::getGuideStep() {
    return field(kJourneyGuideStep);
}

void LayerAsiaJourney::setGuideStep(int step) {
    setField(kJourneyGuideStep, step);
}

int LayerAsiaJourney::getTaskPopupGuideStep() {
    return field(kJourneyTaskPopupGuideStep);
}

void LayerAsiaJourney::setTaskPopupGuideStep(int step) {
    setField(kJourneyTaskPopupGuideStep, step);
}

int LayerAsiaJourney::getBalloonGuideStep() {
    return field(kJourneyBalloonGuideStep);
}

void LayerAsiaJourney::setBalloonGuideStep(int step) {
    setField(kJourneyBalloonGuideStep, step);
}

// =================================================================================================
// [SECTION] Board screen
// =================================================================================================

void LayerAsiaJourney::refreshView() {
    ++refreshCount;
}

void LayerAsiaJourney::revealCoinCells() {
    ++coinRevealCount;
}
