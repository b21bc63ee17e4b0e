/*
 * Ties the shared level counter to this event's own ticket count. The count is static, so it
 * outlives the node and the level-win panel can still read it.
 */
#include "events/offers/express/NodeExpressTicketCounter.h"

#include "events/offers/express/LayerTreasureExpress.h"
#include "foundation/GameStatics.h"

int NodeExpressTicketCounter::count = 0;

namespace {
// Exists for its initializer, which registers the zeroing of the count at program start.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { NodeExpressTicketCounter::count = 0; });
} // namespace

std::shared_ptr<NodeExpressTicketCounter> NodeExpressTicketCounter::create() {
    return std::make_shared<NodeExpressTicketCounter>();
}

void NodeExpressTicketCounter::bindNode(engine::Node* node, engine::Node* parent) {
    bindCounter(node, parent);
}

void NodeExpressTicketCounter::refreshVisibility() {
    setShown(LayerTreasureExpress::getLeftTime() > 0);
}

void NodeExpressTicketCounter::flyTickets(engine::Vec2 from, int n) {
    addTickets(from, n);
}

const char* NodeExpressTicketCounter::ticketFrame() const {
    return "smtp/allocator/sealed/twen_ticket_express.png";
}
