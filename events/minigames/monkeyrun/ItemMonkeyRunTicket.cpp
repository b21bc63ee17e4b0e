/*
 * Supplies the base ticket counter with the monkey run's own count, picture and timeline, and
 * hides it outside the run. The count is static, so the level-win widget can read it without the
 * HUD node.
 */
#include "events/minigames/monkeyrun/ItemMonkeyRunTicket.h"

#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

int ItemMonkeyRunTicket::count = 0;

namespace {

constexpr int kTimelineEntry = 3444;

[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { ItemMonkeyRunTicket::count = 0; });
} // namespace

std::shared_ptr<ItemMonkeyRunTicket> ItemMonkeyRunTicket::create() {
    return std::make_shared<ItemMonkeyRunTicket>();
}

void ItemMonkeyRunTicket::bindNode(engine::Node* node, engine::Node* parent) {
    bindCounter(node, parent);
    // Visible from 1 to 172800 seconds left; 0 and 172801 both hide it.
    setShown(LayerMonkeyRun::getLeftTime() > 0 &&
             LayerMonkeyRun::getLeftTime() < LayerMonkeyRun::kRunLength + 1);
}

const char* ItemMonkeyRunTicket::ticketFrame() const {
    return "smtp/allocator/sealed/twen_ticket_magic_pair.png";
}

std::string ItemMonkeyRunTicket::timelineFile() const {
    return getEncString(kTimelineEntry);
}
