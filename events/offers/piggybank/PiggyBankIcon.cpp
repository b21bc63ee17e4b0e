#include "events/offers/piggybank/PiggyBankIcon.h"

#include "events/offers/piggybank/LayerPiggyBank.h"
#include "scenes/SceneHome.h"

std::shared_ptr<PiggyBankIcon> PiggyBankIcon::create() {
    return std::make_shared<PiggyBankIcon>();
}

PiggyBankIcon::PiggyBankIcon() : NodeEventIcon("PiggyBankIcon", {}) {}

bool PiggyBankIcon::shouldShow() const {
    return LayerPiggyBank::getLeftTime() > 0 && !LayerPiggyBank::isBought();
}

void PiggyBankIcon::onTap() {
    SceneHome::requestLayer(kLayerPiggyBank);
}
