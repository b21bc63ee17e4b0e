#include "events/minigames/wishwheel/ItemWishWheelTicket.h"

#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "foundation/GameStatics.h"

int ItemWishWheelTicket::count = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { ItemWishWheelTicket::count = 0; });
} // namespace

std::shared_ptr<ItemWishWheelTicket> ItemWishWheelTicket::create() {
    return std::make_shared<ItemWishWheelTicket>();
}

void ItemWishWheelTicket::bindNode(engine::Node* node, engine::Node* parent) {
    bindCounter(node, parent);
}

void ItemWishWheelTicket::updateVisible() {
    setShown(LayerWishWheel::getLeftTime() > 0 &&
             LayerWishWheel::getLeftTime() < LayerWishWheel::kRunLength + 1);
}

void ItemWishWheelTicket::flyTickets(engine::Vec2 from, int n) {
    addTickets(from, n);
}

const char* ItemWishWheelTicket::ticketFrame() const {
    return "smtp/allocator/sealed/twen_ticket_wish_wheel.png";
}
