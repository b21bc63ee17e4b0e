#include "events/progression/monthlyquest/LayerMonthlyVipComplete.h"

std::shared_ptr<LayerMonthlyVipComplete> LayerMonthlyVipComplete::create() {
    return std::make_shared<LayerMonthlyVipComplete>();
}
