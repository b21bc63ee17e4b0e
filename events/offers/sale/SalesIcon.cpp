#include "events/offers/sale/SalesIcon.h"

#include "events/offers/sale/SalesManager.h"

std::shared_ptr<SalesIcon> SalesIcon::create() {
    return std::make_shared<SalesIcon>();
}

SalesIcon::SalesIcon()
    : NodeEventIcon("SalesIcon", {&SalesManager::getLeftTime, 1, SalesManager::kRunLength + 1}) {}

void SalesIcon::refreshView() {
    SalesManager::startIfDue();
    NodeEventIcon::refreshView();
}

void SalesIcon::onTap() {
    SalesManager::openSale();
}
