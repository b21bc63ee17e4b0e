/*
 * Shows the time left in the season on the home icon and opens the merge screen from it. bindNode
 * wires the layout, draws once and starts a one-second tick. Each tick runs refreshView, which
 * reads the time from SceneMerge and, at zero or below, clears enabled_, the flag onButtonTouch
 * tests before it adds the screen to the parent.
 */
#include "merge/ItemMergeIcon.h"

#include "merge/MergeModeRules.h"
#include "merge/SceneMerge.h"

#include "engine/Timeline.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

namespace {
constexpr float kTickSeconds = 1.0f;
constexpr const char* kTickKey = "merge_icon_tick";
constexpr engine::Color3B kGrey{200, 200, 200};
constexpr int kTimelineEntry = 3227;
constexpr int kButtonEntry = 74;
constexpr int kCountdownEntry = 134;
constexpr int kLoopLastFrame = 110;
constexpr int kDaysRow = 438;
} // namespace

std::shared_ptr<ItemMergeIcon> ItemMergeIcon::create() {
    return std::make_shared<ItemMergeIcon>();
}

ItemMergeIcon::~ItemMergeIcon() {
    // The tick holds a plain this, so it must not outlive the icon; the key is the one bindNode
    // scheduled it with.
    unschedule(kTickKey);
}

void ItemMergeIcon::bindNode(engine::Node* node, engine::Node* parent) {
    iconNode = node;
    parent_ = parent;
    timeline = runLayoutTimeline(node, kTimelineEntry, 0);
    if (timeline) {
        timeline->gotoFrameAndPlay(0, kLoopLastFrame, true);
    }
    if (parent) {
        parent->addChild(shared_from_this(), 0, kNodeName);
    }
    button = childByEntry(node, kButtonEntry);
    bindWidgetTouch(button, shared_from_this(),
                    [this](engine::Widget* widget, engine::TouchEventType type) {
                        onButtonTouch(widget, type);
                    });
    countdownText = textChild(childByEntry(button, kCountdownEntry));
    refreshView();
    schedule([this](float) { refreshView(); }, kTickSeconds, kTickKey);
}

void ItemMergeIcon::refreshView() {
    const int left = SceneMerge::getLeftTime();
    // The countdown is hidden through its parent, which takes everything else under that node with
    // it.
    engine::Node* holder = countdownText ? countdownText->getParent() : nullptr;
    if (left <= 0) {
        if (holder) {
            holder->setVisible(false);
        }
        if (iconNode) {
            iconNode->setColor(kGrey);
        }
        if (auto* widget = dynamic_cast<engine::Widget*>(button)) {
            widget->setEnabled(false);
        }
        // Blocks taps in onButtonTouch as well, even when the cast above finds no widget to
        // disable.
        enabled_ = false;
        setTextFitted(countdownText, formatCountdown(std::max(left, 0)));
        return;
    }
    if (holder) {
        holder->setVisible(true);
    }
    const int days = mergeIconDays(left);
    // With 3 days the label is "3 " and the text of row 438; at 0 days formatCountdown takes over.
    setTextFitted(countdownText, days > 0 ? std::to_string(days) + " " + getStringById(kDaysRow)
                                          : formatCountdown(left));
}

void ItemMergeIcon::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !enabled_ || !parent_) {
        return;
    }
    playSound("qx_pol_moment");
    // A tap while the merge screen is already up still plays the sound but adds no second screen.
    if (parent_->getChildByName(SceneMerge::kNodeName)) {
        return;
    }
    if (auto merge = SceneMerge::create()) {
        parent_->addChild(merge, 0, SceneMerge::kNodeName);
    }
}
