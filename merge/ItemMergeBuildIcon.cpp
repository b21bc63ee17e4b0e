/*
 * Keeps the list of ready items and redraws the build button when it changes. The list is static,
 * so it outlives any one icon and is shared by them. removeReadyItem and refreshReadyItems post
 * kReadyNotice, and a bound icon answers in onReadyItemsChanged, which starts the animation, the
 * picture change and the guide and then has refreshView redraw the progress. A rebuild empties the
 * list and lets the board and the storage collect into it again.
 */
#include "merge/ItemMergeBuildIcon.h"

#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeBuild.h"
#include "merge/LayerMergeStorage.h"
#include "merge/NodeMergeCell.h"

#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"

#include <algorithm>
#include <string>

std::vector<std::pair<float, float>> ItemMergeBuildIcon::finishedItems;

namespace {

constexpr int kIconZ = 10;
constexpr int kTimelineEntry = 3049;
constexpr int kProgressGroupEntry = 727;
constexpr int kProgressEntry = 3052;
constexpr int kThumbnailEntry = 3053;
constexpr int kNewestGroupEntry = 3051;
constexpr int kNewestPictureEntry = 55;
constexpr int kNewestLabelEntry = 3055;
constexpr int kButtonEntry = 74;
constexpr int kNewestLabelRow = 425;

// The first run covers frames 0 to 115 and starts from rest at frame 0; later runs cover 116 to
// 230.
constexpr int kRepeatStart = 116;
constexpr int kRepeatEnd = 230;
constexpr int kFirstEnd = 115;
constexpr float kRepeatPictureDelay = 0.7333f;
constexpr float kGuideDelay = 1.9167f;

} // namespace

// Posts nothing itself, so a rebuild that adds several items ends in the single notice of
// refreshReadyItems.
void ItemMergeBuildIcon::addReadyItem(int type, int level) {
    if (!LayerMergeBuild::isNeededByBuild(type, level)) {
        return;
    }
    // Small whole numbers convert to float exactly, so comparing the pairs for equality is
    // reliable.
    const std::pair<float, float> item{static_cast<float>(type), static_cast<float>(level)};
    if (std::ranges::find(finishedItems, item) == finishedItems.end()) {
        finishedItems.push_back(item);
    }
}

void ItemMergeBuildIcon::removeReadyItem(int type, int level) {
    const std::pair<float, float> item{static_cast<float>(type), static_cast<float>(level)};
    const auto found = std::ranges::find(finishedItems, item);
    if (found == finishedItems.end()) {
        return;
    }
    finishedItems.erase(found);
    engine::NotificationCenter::getInstance().post(kReadyNotice);
}

void ItemMergeBuildIcon::refreshReadyItems() {
    const std::size_t before = finishedItems.size();
    finishedItems.clear();
    LayerMergeBoard::collectBuildReadyItems();
    LayerMergeStorage::collectBuildReadyItems();
    // Lengths are compared, not contents: going from 2 items to 3 posts, while one item replaced
    // by another does not.
    if (finishedItems.size() != before) {
        engine::NotificationCenter::getInstance().post(kReadyNotice);
    }
}

std::shared_ptr<ItemMergeBuildIcon> ItemMergeBuildIcon::create() {
    return std::make_shared<ItemMergeBuildIcon>();
}

ItemMergeBuildIcon::~ItemMergeBuildIcon() {
    // The observer is registered with a plain pointer, so it has to go before the icon does.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void ItemMergeBuildIcon::bindNode(engine::Node* node, engine::Node* screen) {
    iconNode = node;
    mergeScreen = screen;
    // The icon joins the screen even without a layout node; in that case it draws nothing and does
    // not listen for the notice.
    if (screen) {
        screen->addChild(self(), 0, kNodeName);
    }
    if (!node) {
        return;
    }
    node->setLocalZOrder(kIconZ);
    timeline = runLayoutTimeline(node, kTimelineEntry, 0);
    engine::Node* progress = childByEntry(node, kProgressGroupEntry);
    progressText = textChild(childByEntry(progress, kProgressEntry));
    thumbnail = dynamic_cast<engine::Sprite*>(childByEntry(progress, kThumbnailEntry));
    engine::Node* newest = childByEntry(node, kNewestGroupEntry);
    newestItem = dynamic_cast<engine::Sprite*>(childByEntry(newest, kNewestPictureEntry));
    setTextById(dynamic_cast<engine::Text*>(childByEntry(newest, kNewestLabelEntry)),
                kNewestLabelRow);
    button = dynamic_cast<engine::Widget*>(childByEntry(node, kButtonEntry));
    bindWidgetTouch(button, self(), [this](engine::Widget* pressed, engine::TouchEventType type) {
        onButtonTouch(pressed, type);
    });
    // Drawn once before observing, because the notice only reports later changes.
    refreshView();
    engine::NotificationCenter::getInstance().addObserver(this, kReadyNotice,
                                                          [this] { onReadyItemsChanged(); });
}

void ItemMergeBuildIcon::refreshView() {
    const int index = LayerMergeBuild::buildIndex();
    // The build index must lie inside counts. With 3 of 8 placed the label reads "3/8".
    setTextFitted(progressText,
                  std::to_string(LayerMergeBuild::placedCount(index)) + "/" +
                      std::to_string(LayerMergeBuild::counts[static_cast<std::size_t>(index)]));
    // Rewinds only when nothing is ready. With items listed the timeline is left alone, so the
    // refresh at the end of onReadyItemsChanged does not cut off the run just started.
    if (finishedItems.empty() && timeline) {
        timeline->gotoFrameAndPause(0);
    }
    if (thumbnail) {
        thumbnail->setSpriteFrame("thread/cheer/thumbnail" + std::to_string(index) + ".png");
    }
}

void ItemMergeBuildIcon::showNewest() {
    // Items are appended, so the last one is the newest. The list is tested again because a
    // delayed call may come after it was emptied.
    if (newestItem && !finishedItems.empty()) {
        const auto& [type, level] = finishedItems.back();
        newestItem->setSpriteFrame(
            NodeMergeCell::itemSpritePath(static_cast<int>(type), static_cast<int>(level)));
    }
}

// The notice does not tell whether the list grew or shrank: any change that leaves items plays a
// run for the last one.
void ItemMergeBuildIcon::onReadyItemsChanged() {
    if (finishedItems.empty()) {
        if (timeline) {
            timeline->gotoFrameAndPause(0);
        }
        refreshView();
        return;
    }
    // A frame other than 0 means an earlier run has already brought a picture in, so the change
    // waits until 0.7333 seconds into the repeat run. From rest the picture is set before the
    // first run starts.
    if (timeline && timeline->getCurrentFrame() != 0) {
        timeline->gotoFrameAndPlay(kRepeatStart, kRepeatEnd, false);
        runAfterDelay(
            this, [this] { showNewest(); }, kRepeatPictureDelay);
    } else {
        showNewest();
        if (timeline) {
            timeline->gotoFrameAndPlay(0, kFirstEnd, false);
        }
    }
    runAfterDelay(
        this,
        [this] {
            // The guide is looked up when the delay ends, since it may be gone by then; the lock
            // then yields null and nothing is shown.
            if (auto guide = LayerGuide::instance.lock()) {
                guide->tryShowMergeBuildGuide1(iconNode);
            }
        },
        kGuideDelay);
    refreshView();
}

void ItemMergeBuildIcon::onButtonTouch(engine::Widget* pressed, engine::TouchEventType type) {
    applyButtonPressLook(pressed, type);
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    // Set before the screen opens, so that the current build is already selected while it is being
    // set up.
    LayerMergeBuild::selectIndex = LayerMergeBuild::buildIndex();
    LayerMergeBuild::open(mergeScreen);
}
