/*
 * Counts the wish wheel tickets of one level in a static that the counter base reaches through
 * levelCount(), separate from the stored tickets, and shows the counter only while the event runs.
 */
#include "events/minigames/wishwheel/ItemWishWheelTicket.h"

#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

int ItemWishWheelTicket::count = 0;

namespace {

constexpr int kTimelineEntry = 3442;
constexpr int kFlyIconEntry = 2471;

[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { ItemWishWheelTicket::count = 0; });
} // namespace

std::shared_ptr<ItemWishWheelTicket> ItemWishWheelTicket::create() {
    return std::make_shared<ItemWishWheelTicket>();
}

void ItemWishWheelTicket::bindNode(engine::Node* node, engine::Node* parent) {
    bindCounter(node, parent);
    updateVisible();
}

void ItemWishWheelTicket::updateVisible() {
    // Both bounds are exclusive, so 1 to 86400 seconds left show the counter, while 0 or 86401
    // hides it.
    setShown(LayerWishWheel::getLeftTime() > 0 &&
             LayerWishWheel::getLeftTime() < LayerWishWheel::kRunLength + 1);
}

void ItemWishWheelTicket::flyTickets(engine::Vec2 from, int n) {
    addTickets(from, n);
}

const char* ItemWishWheelTicket::ticketFrame() const {
    return "smtp/allocator/sealed/twen_ticket_wish_wheel.png";
}

std::string ItemWishWheelTicket::timelineFile() const {
    return getEncString(kTimelineEntry);
}

std::string ItemWishWheelTicket::flyIconFile() const {
    return getEncString(kFlyIconEntry);
}
