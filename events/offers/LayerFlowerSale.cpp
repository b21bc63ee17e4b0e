/*
 * Works out the flower sale's time left from its static end time and resets its stored config: the
 * first nine values become -1, the other four 0.
 */
#include "events/offers/LayerFlowerSale.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>

int LayerFlowerSale::endTime = -1;

int LayerFlowerSale::getLeftTime() {
    return eventLeftTime(endTime, "flower_sale_endtime", kRunLength);
}

void LayerFlowerSale::reset() {
    std::vector<int> configs(kConfigCount, 0);
    std::fill(configs.begin(), configs.begin() + 9, -1);
    ::saveConfigs("flower_sale_config", configs);
}
