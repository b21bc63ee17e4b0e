/*
 * Ties the settings button to its layout and keeps its mail badge up to date. bindNode has to come
 * first, since it stores the holder and the timeline that the other methods check before they act.
 * The badge is then refreshed once at binding and again on each "mail_changed" notification, while
 * a finished touch puts the settings layer on the holder.
 */
#include "foundation/ItemSettingButton.h"

#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerInbox.h"
#include "scenes/LayerSetting.h"

namespace {

constexpr int kTimelineEntry = 70;
constexpr int kButtonEntry = 71;

} // namespace

std::shared_ptr<ItemSettingButton> ItemSettingButton::create() {
    auto button = std::make_shared<ItemSettingButton>();
    button->init();
    return button;
}

bool ItemSettingButton::init() {
    return true;
}

void ItemSettingButton::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    holder_ = holder;
    timeline_ = runLayoutTimeline(layoutRoot, kTimelineEntry);
    holder->addChild(self());
    bindWidgetTouch(
        childByEntry(layoutRoot, kButtonEntry), self(),
        [this](engine::Widget* w, engine::TouchEventType type) { onButtonTouch(w, type); });
    engine::NotificationCenter::getInstance().addObserver(this, "mail_changed",
                                                          [this] { refreshBadge(); });
    // The notification tells only of later changes, so mails already waiting need this first
    // refresh.
    refreshBadge();
}

void ItemSettingButton::refreshBadge() {
    if (!timeline_) {
        return;
    }
    if (LayerInbox::countUnclaimedMails() > 0) {
        // Already looping: the badge goes on without a jump.
        if (!(timeline_->isPlaying() && timeline_->isLooping())) {
            timeline_->gotoFrameAndPlay(kBadgeStartFrame, kBadgeEndFrame, true);
        }
        return;
    }
    // With no unclaimed mail the timeline rests on frame 0, just outside the looped range of 1 to
    // 200.
    timeline_->gotoFrameAndPause(0);
}

void ItemSettingButton::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended || !holder_) {
        return;
    }
    LayerSetting::type = 0;
    holder_->addChild(LayerSetting::create(), 0, "LayerSetting");
}
