/*
 * Turns drag positions into button feedback and drops into stored items. bindNode attaches this
 * node to the parent and wires the tap; during a drag, onDragOver picks a frame range from
 * nearness and free slots, and onDrop ends that feedback before it decides about the item.
 * LayerMergeStorage is asked for a free slot on each call near the button, so no copy of its fill
 * state is kept here.
 */
#include "merge/ItemButtonStorage.h"

#include "merge/ItemMergeTips.h"
#include "merge/LayerMergeStorage.h"

#include "engine/Timeline.h"
#include "foundation/Localization.h"
#include "foundation/WidgetBinding.h"

#include <cmath>

namespace {
constexpr float kNearDistance = 70.0f;
constexpr int kTimelineEntry = 3186;
constexpr int kButtonEntry = 3187;
// The glow and full ranges do not overlap and both leave out the rest frame 0, so showFrames can
// tell from the current frame alone which one is under way.
constexpr int kGlowFirst = 1;
constexpr int kGlowLast = 120;
constexpr int kFullFirst = 125;
constexpr int kFullLast = 141;
constexpr int kFullTipRow = 424;
} // namespace

std::shared_ptr<ItemButtonStorage> ItemButtonStorage::create() {
    return std::make_shared<ItemButtonStorage>();
}

void ItemButtonStorage::bindNode(engine::Node* node, engine::Node* parent) {
    buttonNode_ = node;
    parentNode = parent;
    timeline = runLayoutTimeline(node, kTimelineEntry, 0);
    // A node that already has a parent is not added a second time when it is bound again.
    if (parent && !getParent()) {
        parent->addChild(self(), 0, kNodeName);
    }
    bindWidgetTouch(childByEntry(node, kButtonEntry), self(),
                    [this](engine::Widget* button, engine::TouchEventType type) {
                        onButtonTouch(button, type);
                    });
}

bool ItemButtonStorage::isNear(engine::Vec2 worldPoint) const {
    const engine::Node* button = buttonNode_ ? buttonNode_ : this;
    const engine::Vec2 p = button->convertToNodeSpace(worldPoint);
    // The area is a square, not a circle: an offset of (60, 60) counts as near, one of exactly 70
    // on either axis does not.
    return std::fabs(p.x) < kNearDistance && std::fabs(p.y) < kNearDistance;
}

void ItemButtonStorage::showFrames(int start, int end, bool loop) {
    if (!timeline) {
        return;
    }
    const int frame = timeline->getCurrentFrame();
    // A range already under way (or a shake played out) stands, so hovering does not restart it
    // on every move.
    if (frame >= start && frame <= end) {
        return;
    }
    timeline->gotoFrameAndPlay(start, end, loop);
}

void ItemButtonStorage::stopFrames() {
    if (timeline) {
        timeline->gotoFrameAndPause(0);
    }
}

void ItemButtonStorage::onDragOver(engine::Vec2 worldPoint) {
    const bool near = isNear(worldPoint);
    const bool free = near && LayerMergeStorage::hasFreeSlot();
    highlighted_ = free;
    if (free) {
        showFrames(kGlowFirst, kGlowLast, true);
    } else if (near) {
        showFrames(kFullFirst, kFullLast, false);
    } else {
        stopFrames();
    }
}

bool ItemButtonStorage::onDrop(engine::Vec2 worldPoint, int type, int level) {
    // Cleared ahead of the checks, so the hover feedback ends whatever becomes of the item.
    highlighted_ = false;
    stopFrames();
    if (!isNear(worldPoint)) {
        return false;
    }
    if (!LayerMergeStorage::hasFreeSlot()) {
        ItemMergeTips::showTip(getStringById(kFullTipRow));
        return false;
    }
    return LayerMergeStorage::storeItem(type, level);
}

void ItemButtonStorage::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !parentNode ||
        parentNode->getChildByName("LayerMergeStorage")) {
        return;
    }
    LayerMergeStorage::open(parentNode);
}
