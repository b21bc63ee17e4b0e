/*
 * Binds the villa button to its layout and turns a finished touch into a "show_villa_view"
 * notification, so the button needs no pointer to the view. bindNode does nothing unless it gets
 * both the layout and the holder.
 */
#include "foundation/ItemVillaButton.h"

#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kTimelineEntry = 177;
constexpr int kButtonEntry = 61;

} // namespace

std::shared_ptr<ItemVillaButton> ItemVillaButton::create() {
    auto button = std::make_shared<ItemVillaButton>();
    button->init();
    return button;
}

bool ItemVillaButton::init() {
    return true;
}

void ItemVillaButton::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    timeline_ = runLayoutTimeline(layoutRoot, kTimelineEntry);
    holder->addChild(self());
    bindWidgetTouch(
        childByEntry(layoutRoot, kButtonEntry), self(),
        [this](engine::Widget* w, engine::TouchEventType type) { onButtonTouch(w, type); });
}

void ItemVillaButton::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound("qx_pol_moment");
    // Only a button with tag 0 posts the request; with another tag the touch still gives the press
    // look and the sound.
    if (button && button->getTag() == 0) {
        engine::NotificationCenter::getInstance().post("show_villa_view");
    }
}
