#include "events/offers/piggybank/LayerPiggyBankOpen.h"

std::shared_ptr<LayerPiggyBankOpen> LayerPiggyBankOpen::create() {
    return std::make_shared<LayerPiggyBankOpen>();
}
