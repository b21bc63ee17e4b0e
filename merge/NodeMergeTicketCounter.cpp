/*
 * Adds merge tickets to the level's count and plays their flight to the counter. flyTickets raises
 * the static count first and leaves the text alone; the ticket's action sequence redraws it after
 * the landing, so the shown number lags the real one for a while. bindNode comes first, as it
 * supplies the timeline and the text that the flight ends on.
 */
#include "merge/NodeMergeTicketCounter.h"

#include "foundation/GameStatics.h"
#include "merge/SceneMerge.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "foundation/ItemManager.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {
constexpr int kTimelineEntry = 3231;
constexpr int kTicketEntry = 3230;
constexpr const char* kTrailFile = "alone/disa_meet.plist";
constexpr int kArrivalLastFrame = 40;
} // namespace

int NodeMergeTicketCounter::count = 0;

namespace {
// The variable exists for its initialiser, which registers the reset during static initialisation;
// its value is not read, hence maybe_unused.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { NodeMergeTicketCounter::count = 0; });
} // namespace

std::shared_ptr<NodeMergeTicketCounter> NodeMergeTicketCounter::create() {
    return std::make_shared<NodeMergeTicketCounter>();
}

void NodeMergeTicketCounter::bindNode(engine::Node* node, engine::Node* holder) {
    effectParent = holder;
    bindCounter(node, holder);
    setShown(SceneMerge::getLeftTime() > 0);
    timeline = runLayoutTimeline(node, kTimelineEntry, 0);
    countText = textChild(node);
    refreshView();
}

void NodeMergeTicketCounter::refreshView() {
    if (countText) {
        countText->setString("x" + std::to_string(count));
    }
}

void NodeMergeTicketCounter::refreshSeasonVisibility() {
    setShown(SceneMerge::getLeftTime() >= 1);
}

void NodeMergeTicketCounter::flyTickets(engine::Vec2 from, int n) {
    constexpr float kFlySeconds = 1.0f;
    constexpr float kRedrawDelay = 1.0f / 3.0f;
    if (n <= 0) {
        return;
    }
    // Counted before the nodes are looked at, so a missing counter or picture costs no tickets.
    count += n;
    engine::Node* counter = getCounterNode();
    if (!counter) {
        return;
    }
    // The flying nodes belong to the counter, so the path is worked out in its space and ends at
    // its origin.
    const engine::Vec2 start = counter->convertToNodeSpace(from);
    const engine::Vec2 origin{0.0f, 0.0f};
    auto flight = [&] {
        const engine::Vec2 c1 = ItemManager::curveControlPoint(start, origin);
        const engine::Vec2 c2 = ItemManager::curveControlPoint(start, origin);
        return engine::BezierTo::create(kFlySeconds, c1, c2, origin);
    };
    if (engine::ParticleSystem* trail =
            addParticleEffect(counter, kTrailFile, start, {0.5f, 0.5f}, 1.0f)) {
        trail->runAction(engine::Sequence::create(flight(), engine::RemoveSelf::create()));
    }
    std::shared_ptr<engine::Node> ticket = engine::loadLayout(getEncString(kTicketEntry));
    if (!ticket) {
        refreshView();
        return;
    }
    ticket->setPosition(start);
    counter->addChild(ticket);
    // The callbacks hold weak pointers: they do nothing once the timeline or this object is gone,
    // and they keep neither alive.
    std::weak_ptr<engine::Timeline> arrival = timeline;
    std::weak_ptr<engine::Node> owner = self();
    ticket->runAction(engine::Sequence::create(
        flight(), engine::Hide::create(), engine::CallFunc::create([arrival] {
            if (auto played = arrival.lock()) {
                played->gotoFrameAndPlay(0, kArrivalLastFrame, false);
            }
        }),
        engine::DelayTime::create(kRedrawDelay), engine::CallFunc::create([owner] {
            if (auto held = owner.lock()) {
                // The redraw reads count when it runs, not as it was at take-off: if 2 tickets are
                // in the air and 3 more are added, starting from zero, the first landing already
                // shows x5.
                static_cast<NodeMergeTicketCounter*>(held.get())->refreshView();
            }
        }),
        engine::RemoveSelf::create()));
}

const char* NodeMergeTicketCounter::ticketFrame() const {
    return "smtp/allocator/sealed/twen_ticket_merge.png";
}
