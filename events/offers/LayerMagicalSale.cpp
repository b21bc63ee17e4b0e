/*
 * Works out the magical sale's time left from a static end time; reset stores a config of zeros,
 * and refreshView only counts calls.
 */
#include "events/offers/LayerMagicalSale.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

int LayerMagicalSale::endTime = -1;

int LayerMagicalSale::getLeftTime() {
    return eventLeftTime(endTime, "magical_sale_endtime", kRunLength);
}

void LayerMagicalSale::reset() {
    ::saveConfigs("magical_sale_config", std::vector<int>(kConfigCount, 0));
}

void LayerMagicalSale::refreshView() {
    ++refreshCount;
}
