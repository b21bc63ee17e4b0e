/*
 * Carries a tip from any caller to the banner on screen: showTip leaves the text in a shared
 * string and posts a notice, and onShow, registered by bindNode, plays the banner and reads that
 * string.
 */
#include "merge/ItemMergeTips.h"

#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/Localization.h"
#include "foundation/WidgetBinding.h"

namespace {
constexpr int kTimelineEntry = 3188;
// The banner's last frame shows nothing: it rests there between tips.
constexpr int kLastFrame = 87;
constexpr int kBannerZ = 10;
} // namespace

std::string ItemMergeTips::contentString;

std::shared_ptr<ItemMergeTips> ItemMergeTips::create() {
    return std::make_shared<ItemMergeTips>();
}

// The observer's callback holds a bare this, so it has to be gone before the banner is.
ItemMergeTips::~ItemMergeTips() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void ItemMergeTips::showTip(const std::string& text) {
    // Stored before the post, because the notice carries no text and onShow reads it from here.
    contentString = text;
    engine::NotificationCenter::getInstance().post(kShowNotice);
}

void ItemMergeTips::bindNode(engine::Node* node, engine::Node* parent) {
    tipNode = node;
    if (node) {
        node->setLocalZOrder(kBannerZ);
    }
    timeline = runLayoutTimeline(node, kTimelineEntry, kLastFrame);
    text = textChild(node);
    if (parent) {
        parent->addChild(self(), 0, kNodeName);
    }
    engine::NotificationCenter::getInstance().addObserver(this, kShowNotice, [this] { onShow(); });
}

void ItemMergeTips::onShow() {
    if (timeline) {
        // Starting at frame 0 lets a new tip cut off one still playing.
        timeline->gotoFrameAndPlay(0, kLastFrame, false);
    }
    setTextFitted(text, contentString);
}
