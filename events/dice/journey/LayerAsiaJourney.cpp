#include "events/dice/journey/LayerAsiaJourney.h"

#include "engine/NotificationCenter.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

int LayerAsiaJourney::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerAsiaJourney::endTime = -1; });
} // namespace

int LayerAsiaJourney::getLeftTime() {
    return eventLeftTime(endTime, "asiajourney_endtime", kRunLength);
}

// The guide steps and both boost ends survive a new run.
void LayerAsiaJourney::reset() {
    std::vector<int> configs = ::loadConfigs("asiajourney_config", kConfigCount, 2);
    std::vector<int> fresh(kConfigCount, 0);
    for (int kept : {3, 5, 6, 29, 30}) {
        fresh[kept] = configs[kept];
    }
    fresh[1] = 2;
    fresh[2] = 7;
    ::saveConfigs("asiajourney_config", fresh);
}

namespace {
constexpr std::size_t kDiceEntry = 1;
constexpr std::size_t kSuperDiceEndEntry = 6;
constexpr int kSuperDiceMaxSeconds = 35999;
} // namespace

void LayerAsiaJourney::addDice(int n) {
    std::vector<int> configs = ::loadConfigs("asiajourney_config", kConfigCount, 2);
    const long long dice = static_cast<long long>(configs[kDiceEntry]) + n;
    configs[kDiceEntry] = static_cast<int>(std::clamp<long long>(dice, 0, INT_MAX));
    // Saved before the notice: its observers read the stored dice.
    ::saveConfigs("asiajourney_config", configs);
    engine::NotificationCenter::getInstance().post("aisa_dice_changed");
}

int LayerAsiaJourney::getSuperDiceSecondsLeft() {
    const std::vector<int> configs = ::loadConfigs("asiajourney_config", kConfigCount, 2);
    const long long left = static_cast<long long>(configs[kSuperDiceEndEntry]) - nowSeconds();
    return left >= 1 && left <= kSuperDiceMaxSeconds ? static_cast<int>(left) : 0;
}

namespace {
constexpr std::size_t kGuideStepEntry = 3;
constexpr std::size_t kBuildGuideStepEntry = 29;
constexpr std::size_t kTaskGuideStepEntry = 30;

int journeyEntry(std::size_t entry) {
    return ::loadConfigs("asiajourney_config", LayerAsiaJourney::kConfigCount, 2)[entry];
}

void setJourneyEntry(std::size_t entry, int value) {
    std::vector<int> configs =
        ::loadConfigs("asiajourney_config", LayerAsiaJourney::kConfigCount, 2);
    configs[entry] = value;
    ::saveConfigs("asiajourney_config", configs);
}
} // namespace

int LayerAsiaJourney::getGuideStep() {
    return journeyEntry(kGuideStepEntry);
}

void LayerAsiaJourney::setGuideStep(int step) {
    setJourneyEntry(kGuideStepEntry, step);
}

int LayerAsiaJourney::getBuildGuideStep() {
    return journeyEntry(kBuildGuideStepEntry);
}

void LayerAsiaJourney::setBuildGuideStep(int step) {
    setJourneyEntry(kBuildGuideStepEntry, step);
}

int LayerAsiaJourney::getTaskGuideStep() {
    return journeyEntry(kTaskGuideStepEntry);
}

void LayerAsiaJourney::setTaskGuideStep(int step) {
    setJourneyEntry(kTaskGuideStepEntry, step);
}

void LayerAsiaJourney::refreshView() {
    ++refreshCount;
}

void LayerAsiaJourney::revealCoinCells() {
    ++coinRevealCount;
}

namespace {
constexpr std::size_t kTicketsEntry = 0;
constexpr std::size_t kShownEntry = 31;
} // namespace

bool LayerAsiaJourney::shouldAutoShow() {
    const std::vector<int> configs = ::loadConfigs("asiajourney_config", kConfigCount, 2);
    const long long since = static_cast<long long>(nowSeconds()) - configs[kShownEntry];
    const long long dice =
        static_cast<long long>(configs[kDiceEntry]) + configs[kTicketsEntry] / 12 * 3;
    return since >= 1201 && dice >= 2;
}

void LayerAsiaJourney::markShown() {
    std::vector<int> configs = ::loadConfigs("asiajourney_config", kConfigCount, 2);
    configs[kShownEntry] = nowSeconds();
    ::saveConfigs("asiajourney_config", configs);
}
