#include "board/NodeLevelTicketCounter.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Widgets.h"
#include "foundation/NodeHelpers.h"

#include <string>

namespace {

constexpr float kFlySeconds = 1.0f;
constexpr float kTicketScale = 0.6f;

} // namespace

void NodeLevelTicketCounter::bindCounter(engine::Node* node, engine::Node* parent) {
    levelCount() = 0;
    if (!node || !parent) {
        return;
    }
    node_ = node->self();
    parent->addChild(self());
    refreshCount();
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

void NodeLevelTicketCounter::refreshCount() {
    engine::Node* node = getCounterNode();
    auto* text = node ? node->getChildByName<engine::Text>("Text") : nullptr;
    if (text) {
        text->setString(countText(levelCount()));
    }
}

void NodeLevelTicketCounter::addTickets(engine::Vec2 from, int n) {
    if (n <= 0) {
        return;
    }
    levelCount() += n;
    refreshCount();
    engine::Node* node = getCounterNode();
    engine::Node* scene =
        node && node->isRunning() ? engine::Director::getInstance().getRunningScene() : nullptr;
    if (!scene) {
        return;
    }
    const engine::Vec2 to = node->convertToWorldSpace({0.0f, 0.0f});
    auto ticket = engine::Sprite::createWithSpriteFrameName(ticketFrame());
    ticket->setPosition(from);
    ticket->setScale(kTicketScale);
    scene->addChild(ticket, 1000);
    ticket->runAction(engine::Sequence::create(
        engine::BezierTo::create(kFlySeconds, curveControlPointAt(from, to, 0.3f, 0.3f),
                                 curveControlPointAt(from, to, 0.3f, 0.7f), to),
        engine::RemoveSelf::create()));
}
