/*
 * Reads the event's left time through endTime and rewrites its 32 stored numbers for a new run.
 */
#include "events/dice/LayerAsiaJourney.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

int LayerAsiaJourney::endTime = -1;

int LayerAsiaJourney::getLeftTime() {
    return eventLeftTime(endTime, "asiajourney_endtime", kRunLength);
}

// The guide steps and both boost ends survive a new run.
void LayerAsiaJourney::reset() {
    std::vector<int> configs = ::loadConfigs("asiajourney_config", kConfigCount, 2);
    // Starting from zeros clears each entry not named below; entries 1 and 2 then get their fixed
    // starting values.
    std::vector<int> fresh(kConfigCount, 0);
    for (int kept : {3, 5, 6, 29, 30}) {
        fresh[kept] = configs[kept];
    }
    fresh[1] = 2;
    fresh[2] = 7;
    ::saveConfigs("asiajourney_config", fresh);
}
