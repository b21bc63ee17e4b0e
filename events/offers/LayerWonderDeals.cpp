/*
 * Works out the time left from a static end time and counts view refreshes. reset zeroes only the
 * first three config values and writes the rest back as loaded.
 */
#include "events/offers/LayerWonderDeals.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>

int LayerWonderDeals::endTime = -1;

int LayerWonderDeals::getLeftTime() {
    return eventLeftTime(endTime, "wonder_deals_endtime", kRunLength);
}

void LayerWonderDeals::reset() {
    std::vector<int> configs = ::loadConfigs("wonderdeals_config", kConfigCount);
    std::fill(configs.begin(), configs.begin() + 3, 0);
    ::saveConfigs("wonderdeals_config", configs);
}

void LayerWonderDeals::refreshView() {
    ++refreshCount;
}
