/*
 * Ties a chest icon to the widgets of a loaded layout and keeps them in step with a count in the
 * key-value store. bindNode comes first: it looks up the widgets, starts the skeleton and hooks up
 * touches and the refresh notice. From then on refreshView derives the whole look from the stored
 * count and the threshold of updateThreshold, and a tap either opens a full chest or toggles the
 * tip. The tap handler, the screen-wide touch listener and the tip's timer share tipShown_ to
 * agree on whether the tip is open.
 */
#include "foundation/ItemChestIcon.h"

#include "engine/KeyValueStore.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerChestOpen.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr int kTimelineEntry = 105;
constexpr int kButtonEntry = 74;
constexpr int kStarGroupEntry = 107;
constexpr int kSkeletonHolderEntry = 108;
constexpr int kDiscountBadgeEntry = 109;
constexpr int kFullMarkerEntry = 110;
constexpr int kTipEntry = 111;
constexpr int kOpenButtonEntry = 112;
constexpr int kTipTitleEntry = 113;
constexpr int kProgressEntry = 114;
constexpr int kBarEntry = 100;
constexpr int kLevelChestNameEntry = 117;
constexpr int kOpenButtonRow = 35;
constexpr float kSkeletonTimeScale = 0.9f;
constexpr const char* kGuideName = "guide";
constexpr const char* kGuideSkeleton = "fox_follow/fox_uneasy/dq_doily_beenies.skel";
constexpr const char* kGuideAtlas = "fox_follow/fox_uneasy/dq_doily_beenies.atlas";
constexpr engine::Vec2 kGuidePosition{-55, 50};
constexpr float kGuideRotation = 270.0f;
// Frames 20 to 40 of the layout's timeline open the tip and frames 50 to 70 close it, so these
// must follow any change to the layout's animation.
constexpr int kTipOpenStart = 20;
constexpr int kTipOpenEnd = 40;
constexpr int kTipCloseStart = 50;
constexpr int kTipCloseEnd = 70;
constexpr float kTipSeconds = 2.5f;
// The 20 closing frames last this long at 60 frames a second, so the tip is hidden as its closing
// animation ends.
constexpr float kTipHideSeconds = 0.3333f;

// Accepts null so that a layout lacking one of the optional widgets still gets the rest of its
// refresh.
void show(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

} // namespace

int ItemChestIcon::storedCount(const ChestIconKind& kind) {
    return std::max(0, getStoredInt(kind.countKey, 0));
}

int ItemChestIcon::discountPercent(const ChestIconKind& kind) {
    return std::max(0, ItemManager::getItemCount(kind.discountKind));
}

// The result is rounded down: 35 percent off 15 is 65 * 15 / 100 = 9. A percent of 100 or more
// gives 0, which is raised to 1, so refreshView can divide by the result.
int ItemChestIcon::discountedThreshold(int base, int percent) {
    // Whole-number arithmetic: (1 - p/100) x base in floating point truncates 90 % of 20 to 1.
    const long long n = static_cast<long long>(100 - std::min(percent, 100)) * base / 100;
    return static_cast<int>(std::clamp<long long>(n, 1, INT_MAX));
}

// Whatever goes past the threshold is dropped: 18 plus 5 with a threshold of 20 stores 20. A
// negative n stops at 0, and a threshold below 1 counts as 1. The sum is taken in long long so
// that a large n cannot overflow.
void ItemChestIcon::addToCount(const ChestIconKind& kind, int n, int threshold) {
    const long long total = static_cast<long long>(storedCount(kind)) + n;
    setStoredInt(kind.countKey, static_cast<int>(std::min<long long>(std::max(1, threshold),
                                                                     std::max(0LL, total))));
}

// Does nothing unless both nodes are given. The icon becomes a child of holder, but its widget
// pointers are bare pointers into layoutRoot's tree, so that tree must live as long as the icon
// uses them.
void ItemChestIcon::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    root_ = layoutRoot;
    holder_ = holder;
    timeline_ = runLayoutTimeline(layoutRoot, kTimelineEntry);
    holder->addChild(self(), 0, nodeName());
    button_ = childByEntry(layoutRoot, kButtonEntry);
    starGroup_ = childByEntry(button_, kStarGroupEntry);
    skeletonHolder_ = childByEntry(button_, kSkeletonHolderEntry);
    discountBadge_ = childByEntry(button_, kDiscountBadgeEntry);
    fullMarker_ = childByEntry(button_, kFullMarkerEntry);
    tip_ = childByEntry(layoutRoot, kTipEntry);
    openButton_ = dynamic_cast<engine::Widget*>(childByEntry(tip_, kOpenButtonEntry));
    tipTitle_ = textChild(childByEntry(tip_, kTipTitleEntry));
    engine::Node* progress = childByEntry(tip_, kProgressEntry);
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(progress, kBarEntry));
    countText_ = textChild(progress);
    // The chest and the tip's open button share one handler, so a tap on either follows the same
    // rules.
    for (engine::Node* b : {button_, static_cast<engine::Node*>(openButton_)}) {
        bindWidgetTouch(b, self(), [this](engine::Widget* w, engine::TouchEventType type) {
            onButtonTouch(w, type);
        });
    }

    auto skeleton = engine::SkeletonNode::create(kind_.skeletonFile, kind_.atlasFile, 1.0f);
    skeleton->setTimeScale(kSkeletonTimeScale);
    skeleton->setAnimation(0, "idle", true);
    // Kept as a bare pointer because the skeleton's parent owns it. With no parent to hold it, the
    // pointer is cleared below rather than left to outlive the local reference.
    skeleton_ = skeleton.get();
    if (skeletonHolder_) {
        skeletonHolder_->addChild(skeleton);
    } else {
        skeleton_ = nullptr;
    }
    // Matches the idle animation just started; the refresh at the end of this method moves an
    // already full chest on to standby.
    idlePlaying_ = true;

    show(tip_, false);
    setTipTitle();
    setTextById(textChild(openButton_), kOpenButtonRow);
    tipShown_ = false;

    // Any touch anywhere closes the open tip; the touch goes on to its target.
    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(false);
    // A weak reference keeps the listener from holding the icon alive and lets a late touch find
    // it gone.
    std::weak_ptr<engine::Node> weak = self();
    listener->onTouchBegan = [weak](const engine::Touch&) {
        if (auto icon = std::static_pointer_cast<ItemChestIcon>(weak.lock());
            icon && icon->tipShown_) {
            icon->closeTip();
        }
        return true;
    };
    setGlobalZOrder(kTipListenerZ);
    engine::Director::getInstance().getEventDispatcher().addListener(listener, this);

    engine::NotificationCenter::getInstance().addObserver(this, kind_.refreshNotice,
                                                          [this] { refreshView(); });
    refreshView();
}

void ItemChestIcon::setTipTitle() {
    setTextByIdLines(tipTitle_, kind_.tipTitleRow, 2);
}

// Can be called at any time and repeatedly, since it reads the count, discount and threshold
// afresh. updateThreshold must return at least 1, because the bar's percent is divided by it.
void ItemChestIcon::refreshView() {
    const int threshold = updateThreshold();
    const int count = storedCount(kind_);
    show(discountBadge_, discountPercent(kind_) > 0);
    setTextById(textChild(openButton_), kOpenButtonRow);
    if (countText_) {
        countText_->setString(std::to_string(count) + "/" + std::to_string(threshold));
    }
    if (bar_) {
        // Whole percents: 10 of 15 stands at 66.
        bar_->setPercent(static_cast<float>(static_cast<long long>(count) * 100 / threshold));
    }
    const bool full = count >= threshold;
    // Hiding the bar's parent takes everything else inside that node along with the bar.
    show(bar_ ? bar_->getParent() : nullptr, !full);
    show(fullMarker_, full);
    show(openButton_, full);
    if (isStarChest()) {
        show(starGroup_, !full);
    }
    // The animation changes only when the chest crosses between full and not full; setting it on
    // each refresh would restart it from its first frame.
    if (!full) {
        if (!idlePlaying_ && skeleton_) {
            skeleton_->setAnimation(0, "idle", true);
        }
        idlePlaying_ = true;
        return;
    }
    if (idlePlaying_ && skeleton_) {
        skeleton_->setAnimation(0, "standby", true);
    }
    idlePlaying_ = false;
    // Only 1 means opened before; a broken value reads as its default, not yet shown.
    if (getStoredInt(kind_.guideKey, 0) == 1 || !button_ || button_->getChildByName(kGuideName)) {
        return;
    }
    // Reached only for a full chest whose guide is not yet up, so repeated refreshes add no second
    // one. openChest finds it again by this name.
    auto guide = engine::SkeletonNode::create(kGuideSkeleton, kGuideAtlas, 1.0f);
    guide->setAnimation(0, "animation", true);
    guide->setPosition(kGuidePosition);
    guide->setRotation(kGuideRotation);
    button_->addChild(guide, 0, kGuideName);
}

// The press look follows each touch event, but the tap acts on Ended alone.
void ItemChestIcon::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    applyButtonPressLook(button, type);
    if (isStarChest()) {
        setTipTitle();
    }
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound("qx_pol_moment");
    setTipTitle();
    // Read again at the tap instead of trusting the last drawn view, as the count or the discount
    // may have changed since.
    const int threshold = updateThreshold();
    const int count = storedCount(kind_);
    if (count >= threshold) {
        openChest(count, threshold);
        return;
    }
    if (tipShown_) {
        closeTip();
        return;
    }
    openTip();
}

// Expects count to have reached threshold. The level chest pays the discounted threshold and the
// star chest the full base of 20: with 18 stored and a threshold of 14, the level chest keeps 4
// and the star chest max(0, 18 - 20) = 0. What remains is capped at threshold.
void ItemChestIcon::openChest(int count, int threshold) {
    // The chest's count and the rewards the popup holds are stored together: a kill in between
    // must neither lose the rewards nor leave the chest to be opened again.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kind_.guideKey, 1);
        if (button_) {
            button_->removeChildByName(kGuideName);
        }
        // Emptied at the tap, so a second tap during the popup opens nothing more.
        if (!isStarChest()) {
            setStoredInt(kind_.countKey, std::min(threshold, std::max(0, count - threshold)));
        }
        auto popup = LayerChestOpen::create();
        popup->setChestType(kind_.chestType);
        if (holder_) {
            holder_->addChild(popup, 0, "layerChestOpen");
        }
        // Written after the popup is built and added, so until then the store still holds the star
        // chest's count from before the opening.
        if (isStarChest()) {
            setStoredInt(kind_.countKey, std::min(threshold, std::max(0, count - kBaseThreshold)));
        }
    });
    // Outside the batch, so the view is drawn from the count just stored.
    refreshView();
}

void ItemChestIcon::openTip() {
    if (!tip_) {
        return;
    }
    tip_->setVisible(true);
    // Drops a Hide still waiting from a recent closeTip, which would otherwise make the reopened
    // tip vanish a third of a second later.
    tip_->stopAllActions();
    // The star chest closes the level chest's tip before showing its own. The other icon is found
    // by name under the shared holder, and nothing happens if it is absent.
    if (isStarChest() && holder_) {
        auto* level = dynamic_cast<ItemChestIcon*>(
            holder_->getChildByName(getEncString(kLevelChestNameEntry)));
        if (level && level->tipShown_) {
            level->closeTip();
        }
    }
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kTipOpenStart, kTipOpenEnd, false);
    }
    tipShown_ = true;
    // An action of the tip itself, so that closing the tip (which stops them) drops it.
    std::weak_ptr<engine::Node> weak = self();
    tip_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kTipSeconds), engine::CallFunc::create([weak] {
            auto icon = std::static_pointer_cast<ItemChestIcon>(weak.lock());
            if (icon && icon->tipShown_) {
                icon->closeTip();
            }
        })));
}

// The tip counts as closed at once, though it stays visible while the closing frames play.
// Stopping its actions also cancels the 2.5 second timer of openTip, so that timer cannot close a
// tip opened later.
void ItemChestIcon::closeTip() {
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kTipCloseStart, kTipCloseEnd, false);
    }
    tipShown_ = false;
    if (!tip_) {
        return;
    }
    tip_->stopAllActions();
    tip_->runAction(engine::Sequence::create(engine::DelayTime::create(kTipHideSeconds),
                                             engine::Hide::create()));
}
