#include "events/minigames/magicpair/ItemMagicPairTicket.h"

#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/GameStatics.h"

int ItemMagicPairTicket::count = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { ItemMagicPairTicket::count = 0; });
} // namespace

std::shared_ptr<ItemMagicPairTicket> ItemMagicPairTicket::create() {
    return std::make_shared<ItemMagicPairTicket>();
}

void ItemMagicPairTicket::bindNode(engine::Node* node, engine::Node* parent) {
    bindCounter(node, parent);
}

void ItemMagicPairTicket::updateVisible() {
    setShown(LayerMagicPair::getLeftTime() > 0);
}

void ItemMagicPairTicket::flyTickets(engine::Vec2 from, int n) {
    addTickets(from, n);
}

const char* ItemMagicPairTicket::ticketFrame() const {
    return "smtp/allocator/sealed/twen_ticket_magic_pair.png";
}
