/*
 * Loads the bubble's layout once and afterwards only swaps the text and replays the timeline, so
 * one tip can serve many chests in turn.
 */
#include "merge/ItemMergeChestTip.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {
constexpr int kLayoutEntry = 3189;
constexpr int kPictureEntry = 97;
constexpr int kTextLines = 2;
constexpr int kShowStart = 1;
constexpr int kShowEnd = 300;
} // namespace

std::shared_ptr<ItemMergeChestTip> ItemMergeChestTip::create() {
    auto tip = std::make_shared<ItemMergeChestTip>();
    return tip->init() ? tip : nullptr;
}

bool ItemMergeChestTip::init() {
    std::shared_ptr<engine::Node> root = engine::loadLayout(getEncString(kLayoutEntry));
    if (!root) {
        return false;
    }
    addChild(root);
    timeline_ = runLayoutTimeline(root.get(), kLayoutEntry, 0);
    textNode_ = textChild(childByEntry(root.get(), kPictureEntry));
    return true;
}

void ItemMergeChestTip::showTip(const std::string& text) {
    // Kept apart from the label, so shownText answers even when the layout has no text node.
    text_ = text;
    setTextLines(textNode_, text, kTextLines);
    if (timeline_) {
        // Jumping to frame 1 restarts a bubble that is still showing, so a new text gets its full
        // run.
        timeline_->gotoFrameAndPlay(kShowStart, kShowEnd, false);
    }
}
