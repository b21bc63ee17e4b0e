/*
 * Shows how many rewards wait in the collection book and opens the book on a tap. The number is
 * counted anew from LayerMergeSet at binding and at each count notice, such as the one
 * ItemMergeSetChest posts after a claim, so no running total has to be kept right.
 */
#include "merge/ItemSetIcon.h"

#include "merge/LayerMergeSet.h"

#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {
constexpr int kTimelineEntry = 3262;
constexpr int kButtonEntry = 74;
constexpr int kBadgeEntry = 3264;
} // namespace

std::shared_ptr<ItemSetIcon> ItemSetIcon::create() {
    return std::make_shared<ItemSetIcon>();
}

// Ends the registration made in bindNode, whose callback points at this icon.
ItemSetIcon::~ItemSetIcon() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void ItemSetIcon::bindNode(engine::Node* node, engine::Node* parent) {
    iconNode = node;
    parentNode = parent;
    if (parent) {
        parent->addChild(self(), 0, kNodeName);
    }
    timeline = runLayoutTimeline(node, kTimelineEntry, 0);
    badge = childByEntry(node, kBadgeEntry);
    bindWidgetTouch(childByEntry(node, kButtonEntry), self(),
                    [this](engine::Widget* button, engine::TouchEventType type) {
                        onButtonTouch(button, type);
                    });
    engine::NotificationCenter::getInstance().addObserver(this, LayerMergeSet::kCountNotice,
                                                          [this] { onCountChange(); });
    // Draws the first count at once instead of waiting for a notice.
    refreshView();
}

void ItemSetIcon::refreshView() {
    const int count = LayerMergeSet::unclaimedRewardCount();
    setTextFitted(textChild(badge), std::to_string(count));
    if (badge) {
        // Three waiting rewards show a 3; at zero the badge disappears altogether.
        badge->setVisible(count > 0);
    }
}

// Acts on release. The widget is not needed, as a single button is bound to this handler.
void ItemSetIcon::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound(PopupBase::kClickSound);
    LayerMergeSet::open(parentNode);
}
