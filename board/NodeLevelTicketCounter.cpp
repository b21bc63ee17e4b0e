/*
 * Shows a level's ticket count on a layout node and flies an icon into it when tickets are added.
 * The count lives in the subclass, behind levelCount, and the subclass also names the files and
 * the sprite frame. After bindCounter has tied the node, addTickets raises the count at once, and
 * the icon's action sequence later plays the timeline and calls refreshView.
 */
#include "board/NodeLevelTicketCounter.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"

#include <string>

namespace {

constexpr const char* kFlyParticles = "alone/disa_meet.plist";

} // namespace

void NodeLevelTicketCounter::bindCounter(engine::Node* node, engine::Node* parent) {
    // Zeroed before the null check, so a level without a counter node also starts from 0.
    levelCount() = 0;
    if (!node || !parent) {
        return;
    }
    node_ = node->self();
    const std::string file = timelineFile();
    timeline_ = file.empty() ? nullptr : engine::loadTimeline(file);
    if (timeline_) {
        node->runAction(timeline_);
        timeline_->gotoFrameAndPlay(0, 0, false);
    }
    parent->addChild(self());
    refreshView();
}

bool NodeLevelTicketCounter::isShown() const {
    engine::Node* node = getCounterNode();
    return node && node->isVisible();
}

void NodeLevelTicketCounter::setShown(bool shown) {
    if (engine::Node* node = getCounterNode()) {
        node->setVisible(shown);
    }
}

void NodeLevelTicketCounter::refreshView() {
    engine::Node* node = getCounterNode();
    auto* text = node ? node->getChildByName<engine::Text>("Text") : nullptr;
    if (text) {
        text->setString("x" + std::to_string(levelCount()));
    }
}

std::shared_ptr<engine::Node> NodeLevelTicketCounter::createFlyIcon() const {
    const std::string file = flyIconFile();
    if (!file.empty()) {
        // A layout that fails to load falls through to the plain ticket sprite, just as an empty
        // file name does.
        if (auto icon = engine::loadLayout(file)) {
            return icon;
        }
    }
    return engine::Sprite::createWithSpriteFrameName(ticketFrame());
}

// One icon flies whatever n is. With a count of 3 and n = 2 the count is 5 immediately, but "x5"
// appears about 1.33 s later, after the flight and the redraw delay. The redraw reads the count at
// that moment, so it includes tickets still in flight.
void NodeLevelTicketCounter::addTickets(engine::Vec2 from, int n) {
    if (n <= 0) {
        return;
    }
    levelCount() += n;
    engine::Node* node = getCounterNode();
    if (!node) {
        refreshView();
        return;
    }
    auto particles = engine::ParticleSystem::create(kFlyParticles);
    node->addChild(particles);
    auto icon = createFlyIcon();
    node->addChild(icon);
    const engine::Vec2 p = node->convertToNodeSpace(from);
    icon->setPosition(p);
    particles->setPosition(p);
    const engine::Vec2 end{0.0f, 0.0f};
    // Two separate draws, so the curve bends by two different pushes.
    const engine::Vec2 c1 = ItemManager::curveControlPoint(p, end);
    const engine::Vec2 c2 = ItemManager::curveControlPoint(p, end);
    auto path = engine::BezierTo::create(kFlySeconds, c1, c2, end);
    // The sequence runs on the icon, not on this object, so the callbacks can outlive the counter.
    // They lock this weak pointer before they touch any member.
    std::weak_ptr<engine::Node> counter = self();
    icon->runAction(engine::Sequence::create(
        path, engine::Hide::create(), engine::CallFunc::create([counter, this] {
            if (counter.lock() && timeline_) {
                timeline_->gotoFrameAndPlay(0, kArrivalEndFrame, false);
            }
        }),
        engine::DelayTime::create(kRedrawDelay), engine::CallFunc::create([counter, this] {
            if (counter.lock()) {
                refreshView();
            }
        }),
        engine::RemoveSelf::create()));
    // The particles get a BezierTo of their own, since an action keeps the state of one target;
    // the shared control points keep them on the icon's path.
    particles->runAction(engine::Sequence::create(
        engine::BezierTo::create(kFlySeconds, c1, c2, end), engine::RemoveSelf::create()));
}
