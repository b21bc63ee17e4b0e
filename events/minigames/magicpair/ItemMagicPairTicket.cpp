/*
 * Supplies the magic pair event's frame, timeline and fly icon to the shared ticket counter and
 * shows the counter only while the event has time left.
 */
#include "events/minigames/magicpair/ItemMagicPairTicket.h"

#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

int ItemMagicPairTicket::count = 0;

namespace {

constexpr int kTimelineEntry = 3440;
constexpr int kFlyIconEntry = 2468;

// The constant exists for its initializer, which registers the reset at static initialization;
// each statics reset then puts the count back to 0.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { ItemMagicPairTicket::count = 0; });
} // namespace

std::shared_ptr<ItemMagicPairTicket> ItemMagicPairTicket::create() {
    return std::make_shared<ItemMagicPairTicket>();
}

void ItemMagicPairTicket::bindNode(engine::Node* node, engine::Node* parent) {
    bindCounter(node, parent);
    // Binding ends with the time check, so a counter bound outside the event starts hidden.
    updateVisible();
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

std::string ItemMagicPairTicket::timelineFile() const {
    return getEncString(kTimelineEntry);
}

std::string ItemMagicPairTicket::flyIconFile() const {
    return getEncString(kFlyIconEntry);
}
