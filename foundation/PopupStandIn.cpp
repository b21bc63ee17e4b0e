#include "foundation/PopupStandIn.h"

namespace {

// Top right, where the game's close buttons sit.
constexpr engine::Vec2 kClosePosition{620.0f, 1180.0f};
constexpr engine::Size kCloseSize{100.0f, 100.0f};

} // namespace

void PopupStandIn::onEnter() {
    PopupBase::onEnter();
    if (getCloseButton()) {
        return;
    }
    auto button = engine::Button::create();
    button->setContentSize(kCloseSize);
    button->setPosition(kClosePosition);
    button->setTag(kCloseTag);
    addChild(button, 1, kCloseName);
    bindButton(button.get());
}

void PopupStandIn::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended && button && button->getTag() == kCloseTag) {
        close();
    }
}

void PopupStandIn::close() {
    closeResumingQueue(0, 0);
}
