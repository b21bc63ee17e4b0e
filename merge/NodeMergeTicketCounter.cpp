#include "merge/NodeMergeTicketCounter.h"

#include "foundation/GameStatics.h"
#include "merge/SceneMerge.h"

int NodeMergeTicketCounter::count = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { NodeMergeTicketCounter::count = 0; });
} // namespace

std::shared_ptr<NodeMergeTicketCounter> NodeMergeTicketCounter::create() {
    return std::make_shared<NodeMergeTicketCounter>();
}

void NodeMergeTicketCounter::bindNode(engine::Node* node, engine::Node* parent) {
    bindCounter(node, parent);
}

void NodeMergeTicketCounter::refreshSeasonVisibility() {
    setShown(SceneMerge::getLeftTime() > 0);
}

void NodeMergeTicketCounter::flyTickets(engine::Vec2 from, int n) {
    addTickets(from, n);
}

const char* NodeMergeTicketCounter::ticketFrame() const {
    return "smtp/allocator/sealed/twen_ticket_merge.png";
}
