/*
 * Creates the popup as a shared object, without further setup.
 */
#include "events/progression/LayerMonthlyVipComplete.h"

std::shared_ptr<LayerMonthlyVipComplete> LayerMonthlyVipComplete::create() {
    return std::make_shared<LayerMonthlyVipComplete>();
}
