/*
 * Shows the time left of the level-coin boost and hides the layout when less than one second
 * remains. bindNode wires the looping timeline, the tap and the label, and a one-second schedule
 * then repaints from the stored end time, so no countdown is kept in memory. A tap adds the info
 * popup beside this node.
 */
#include "foundation/ItemLevelCoin100Per.h"

#include "engine/Timeline.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerCoinBoostInfo.h"

namespace {

constexpr int kTimelineEntry = 131;
constexpr int kButtonEntry = 74;
constexpr int kPanelEntry = 1;
constexpr int kCountdownEntry = 134;

} // namespace

std::shared_ptr<ItemLevelCoin100Per> ItemLevelCoin100Per::create() {
    auto widget = std::make_shared<ItemLevelCoin100Per>();
    widget->init();
    return widget;
}

bool ItemLevelCoin100Per::init() {
    return true;
}

void ItemLevelCoin100Per::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    root_ = layoutRoot;
    timeline_ = runLayoutTimeline(layoutRoot, kTimelineEntry);
    if (timeline_) {
        timeline_->gotoFrameAndPlay(0, kLoopEndFrame, true);
    }
    holder->addChild(self(), 0, kNodeName);
    bindWidgetTouch(
        childByEntry(layoutRoot, kButtonEntry), self(),
        [this](engine::Widget* w, engine::TouchEventType type) { onButtonTouch(w, type); });
    text_ = textChild(childByEntry(childByEntry(layoutRoot, kPanelEntry), kCountdownEntry));
    refreshView();
    schedule([this](float) { onTick(); }, 1.0f, "coin_boost_tick");
}

void ItemLevelCoin100Per::refreshView() {
    if (!root_) {
        return;
    }
    const int left = ItemManager::getUnlimitedSecondsLeft(GameItem::CoinBoost);
    // Only the layout is hidden and the schedule runs on, so a boost that starts while the screen
    // is open appears at the next tick.
    root_->setVisible(left >= 1);
    if (left >= 1) {
        setTextFitted(text_, formatHms(left));
    }
}

void ItemLevelCoin100Per::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    applyButtonPressLook(button, type);
    // The press look above follows each touch phase; the popup waits for the release.
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound("qx_pol_moment");
    if (getParent()) {
        getParent()->addChild(LayerCoinBoostInfo::create());
    }
}
