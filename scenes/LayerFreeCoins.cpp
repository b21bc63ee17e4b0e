// [SECTION] index
//   rules          the refill clock and the reward draw
//   LayerFreeCoins the popup: watches, rewards, the video request
//   NodeFreeCoinsIcon the home-screen icon
//   LayerFreeCoinsReward paying a watched video

#include "scenes/LayerFreeCoins.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Timeline.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerChestOpen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kBackdropEntry = 181;
constexpr int kLayoutPanelEntry = 1;
constexpr int kPanelEntry = 437;
constexpr int kBurstEntry = 1422;
constexpr int kBurstFrames = 120;

// The popup.
constexpr int kPopupLayoutEntry = 2398;
constexpr int kCloseEntry = 213;
constexpr int kWatchEntry = 2404;
constexpr int kContentEntry = 166;
constexpr int kRerollEntry = 2406;
constexpr int kUsedMarkEntry = 99;
constexpr int kUsedTextEntry = 524;
constexpr int kRewardRowEntry = 2409;
constexpr int kRewardSlotEntry = 2410;
constexpr int kEffectsEntry = 108;
constexpr int kBurstHolderEntry = 1751;
constexpr int kRaysEntry = 2416;
constexpr int kCountdownGroupEntry = 2413;
constexpr int kCountdownEntry = 68;
constexpr int kMessageEntry = 808;
constexpr int kCaptionEntry = 271;
constexpr int kPictureEntry = 300;
constexpr int kWatchRow = 23;
constexpr int kNoVideoRow = 24;
constexpr int kMessageRow = 25;
constexpr int kCaptionRow = 22;
constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 20;
constexpr int kRevealStart = 32;
constexpr int kRevealEnd = 72;
constexpr int kStandFrame = 20;
constexpr int kCloseStart = 200;
constexpr int kCloseEnd = 220;
constexpr float kCloseDelay = 0.33333f;
constexpr float kOpenRollDelay = 0.5f;
constexpr float kRerollDelay = 0.01f;
// A reroll starts its burst after 0.01 + 0.38333 = 0.39333 s, so the lock of 0.5 s outlasts the
// start of the effect.
constexpr float kRerollLock = 0.5f;
constexpr float kVideoRollDelay = 1.5f;
constexpr float kBurstDelay = 0.38333f;
constexpr engine::Vec2 kBurstPosition{121.0f, 101.0f};
constexpr float kRaysDegreesPerSecond = 90.0f;
constexpr int kSlotIconYOffset = -15;
constexpr engine::Vec2 kSlotIconPosition{45.0f, 80.0f};
constexpr float kSlotIconScale = 0.6f;
constexpr const char* kNoVideoLayout = "ms_pock_pda.csb";

// The icon.
constexpr int kIconTimelineEntry = 2430;
constexpr int kIconButtonEntry = 74;
constexpr int kIconLabelEntry = 134;
constexpr int kIconMarkEntry = 110;
constexpr int kIconLoopEnd = 110;
constexpr engine::Color3B kLockedTint{200, 200, 200};
constexpr const char* kIconName = "NodeFreeCoinsIcon";

// Paying a watched video.
constexpr int kRewardLayoutEntry = 2421;
constexpr int kRewardSlotPrefixEntry = 190;
constexpr int kRewardMessageRow = 27;
constexpr int kRewardTitleRow = 26;
constexpr int kGlowYOffset = 8;
constexpr float kGlowScale = 0.8f;
constexpr float kFlyScale = 0.6f;
constexpr int kFlyStart = 80;
constexpr int kFlyEnd = 100;
constexpr float kRemoveAfterFly = 0.33333f;
constexpr const char* kFlySound = "qx_fir_offer";

// The reward draw.
constexpr int kCoinBase = 1000;
constexpr int kCoinStep = 50;
constexpr int kCoinSteps = 4;
constexpr int kBoosterPercent = 80;
constexpr GameItem kBoosterKinds[] = {GameItem::Lightning, GameItem::HintTiles, GameItem::Hint};
constexpr int kDoubleHintPercent = 28;

// The % operator keeps the sign of its left side: -1 % 3 is -1, which is no array index, while
// this gives 2. The divisor must be positive.
int positiveMod(int value, int divisor) {
    return ((value % divisor) + divisor) % divisor;
}

void setVisibleIf(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

} // namespace

// =================================================================================================
// [SECTION] rules
// =================================================================================================

FreeCoinsWatches refillFreeCoinsWatches(FreeCoinsWatches state, int now) {
    // Stored values may be out of range, so the count is brought into 0..kMaxWatches before the
    // rules below compare it.
    state.watches = std::clamp(state.watches, 0, LayerFreeCoins::kMaxWatches);
    // A broken negative start counts as a stopped clock, so the count cannot stay at 0 for good.
    if (state.start <= 0) {
        // Start 0 is a stopped clock. With watches left it stays stopped, so refilling begins when
        // the count reaches 0 and not with the first watch spent.
        if (state.watches == 0) {
            state.start = now;
        }
        return state;
    }
    if (state.start > now) {
        // A start in the future, as after the device clock was set back, would give a negative
        // elapsed time. With no watches left the wait begins again from now; otherwise the clock
        // is stopped.
        state.start = state.watches == 0 ? now : 0;
        return state;
    }
    if (state.watches >= LayerFreeCoins::kMaxWatches) {
        return state;
    }
    // Whole refill periods since the start; the division drops the unfinished one.
    const long long hours =
        (static_cast<long long>(now) - state.start) / LayerFreeCoins::kRefillSeconds;
    // Enough periods have passed to fill the count, so the surplus is dropped and the clock stops.
    // It also keeps hours small enough for the casts to int below.
    if (hours >= LayerFreeCoins::kMaxWatches - state.watches) {
        return {LayerFreeCoins::kMaxWatches, 0};
    }
    state.watches += static_cast<int>(hours);
    // The start moves by the credited periods and not to now, so a begun period is not lost. At 0
    // watches and two and a half periods, two watches are added and the next is due after another
    // half period, provided more than two were missing.
    state.start += static_cast<int>(hours) * LayerFreeCoins::kRefillSeconds;
    return state;
}

// Takes its random source and the time as arguments and touches no shared state, so equal inputs
// give equal rewards. draw must return non-negative numbers, because r % 3 is used as an array
// index.
FreeCoinsRewards rollFreeCoinsRewards(const std::function<int()>& draw, int now) {
    FreeCoinsRewards rewards;
    for (std::size_t i = 0; i < rewards.items.size(); ++i) {
        rewards.items[i] = GameItem::Coins;
        rewards.counts[i] = kCoinBase + kCoinStep * (draw() % kCoinSteps);
    }
    const int r = draw();
    // One draw decides two things: whether there is a booster (80 of 100 remainders) and, by r %
    // 3, its kind. r = 175 leaves 75 and 1, which gives HintTiles; r = 185 leaves 85, so the three
    // coin slots stay.
    if (r % 100 >= kBoosterPercent) {
        return rewards;
    }
    // The booster replaces the coins of one slot, picked by the clock. With r = 50 the kind is
    // Hint; at now = 1000012 the slot is 1, and since 12 is below 28 it holds two hints.
    const auto slot = static_cast<std::size_t>(positiveMod(now, 3));
    const GameItem kind = kBoosterKinds[r % 3];
    rewards.items[slot] = kind;
    rewards.counts[slot] =
        kind == GameItem::Hint && positiveMod(now, 100) < kDoubleHintPercent ? 2 : 1;
    return rewards;
}

// =================================================================================================
// [SECTION] LayerFreeCoins
// =================================================================================================

std::array<GameItem, 3> LayerFreeCoins::items{};
// counts[i] belongs to items[i]. Both are static because the last roll is shared with
// LayerFreeCoinsReward, which copies it without knowing the popup that rolled it.
std::array<int, 3> LayerFreeCoins::counts{};

namespace {
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerFreeCoins::items = {};
    LayerFreeCoins::counts = {};
});
} // namespace

int LayerFreeCoins::getWatches() {
    // Full until something has been stored, and clamped so that a broken stored number cannot
    // reach the view.
    return std::clamp(getStoredInt(kWatchesKey, kMaxWatches), 0, kMaxWatches);
}

int LayerFreeCoins::getStartTime() {
    return getStoredInt(kStartKey, 0);
}

void LayerFreeCoins::refillWatches() {
    // Passes the raw stored count, not getWatches(). An out-of-range value then differs from the
    // refilled one and is replaced in the store.
    const FreeCoinsWatches stored{getStoredInt(kWatchesKey, kMaxWatches), getStartTime()};
    const FreeCoinsWatches refilled = refillFreeCoinsWatches(stored, nowSeconds());
    // The popup and the icon both come here once a second, so the store is written just when
    // something changed.
    if (refilled.watches == stored.watches && refilled.start == stored.start) {
        return;
    }
    // The count and its clock belong together. If the count were stored without the moved start,
    // the same periods would be credited again.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kWatchesKey, refilled.watches);
        setStoredInt(kStartKey, refilled.start);
    });
}

void LayerFreeCoins::changeWatches(int delta) {
    // The sum is taken in a wider type, so a large delta is clamped and cannot overflow.
    const long long sum = static_cast<long long>(getWatches()) + delta;
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kWatchesKey, static_cast<int>(std::clamp<long long>(sum, 0, kMaxWatches)));
        // Using up the last watch starts the refill clock: from 1, a delta of -1 stores 0 and the
        // current time. A change that leaves watches over does not touch the clock.
        if (sum <= 0) {
            setStoredInt(kStartKey, nowSeconds());
        }
    });
}

// Meaningful while the clock runs. The views call it at 0 watches and after refillWatches(), which
// makes sure that a start time is set then. It may be negative, so they clamp it for display.
int LayerFreeCoins::secondsToNextWatch() {
    return getStartTime() + kRefillSeconds - nowSeconds();
}

std::shared_ptr<LayerFreeCoins> LayerFreeCoins::create() {
    auto popup = std::make_shared<LayerFreeCoins>();
    popup->init();
    return popup;
}

bool LayerFreeCoins::init() {
    playSound(kOpenSound);
    layoutRoot = openLayout(getEncString(kPopupLayoutEntry));
    timeline = getTimeline();
    addDimLayer(childByEntry(layoutRoot, kBackdropEntry));
    playFrames(kOpenStart, kOpenEnd);
    // The nodes must be bound first: both refreshView() and rollRewards() work on the pointers
    // found here, and missing ones would be skipped.
    bindNodes();
    refreshView();
    // The tick follows changes nobody announces to the popup: the countdown, a refilled watch and
    // a video becoming ready. The view can lag behind them by up to a second.
    schedule([this](float) { onTick(); }, 1.0f, "free_coins_tick");
    rollRewards(kOpenRollDelay);
    return true;
}

void LayerFreeCoins::bindNodes() {
    engine::Node* panel = childByEntry(childByEntry(layoutRoot, kLayoutPanelEntry), kPanelEntry);
    closeButton = dynamic_cast<engine::Widget*>(childByEntry(panel, kCloseEntry));
    watchButton = dynamic_cast<engine::Widget*>(childByEntry(panel, kWatchEntry));
    watchButtonText = textChild(watchButton);
    setTextById(watchButtonText, kWatchRow);
    engine::Node* content = childByEntry(panel, kContentEntry);
    rerollButton = dynamic_cast<engine::Widget*>(childByEntry(content, kRerollEntry));
    const std::array<std::pair<engine::Widget*, int>, 3> tagged{
        {{closeButton, kCloseTag}, {watchButton, kWatchTag}, {rerollButton, kRerollTag}}};
    // The cast gives null for a node that is missing or is no widget, and such a button is left
    // out. The tags are what onButtonTouch() switches on.
    for (const auto& [button, tag] : tagged) {
        if (button) {
            button->setTag(tag);
            bindButton(button);
        }
    }
    const std::string markPrefix = getEncString(kUsedMarkEntry);
    for (std::size_t i = 0; i < usedMarks.size(); ++i) {
        engine::Node* mark =
            content ? content->getChildByName(markPrefix + std::to_string(i)) : nullptr;
        usedMarks[i] = mark ? mark->getChildByName("Image") : nullptr;
    }
    usedText = dynamic_cast<engine::Text*>(childByEntry(content, kUsedTextEntry));
    engine::Node* row = childByEntry(content, kRewardRowEntry);
    const std::string slotPrefix = getEncString(kRewardSlotEntry);
    for (std::size_t i = 0; i < rewardSlots.size(); ++i) {
        // The slots are numbered from 0 here, unlike those of the reward popup, which start at 1.
        rewardSlots[i] = row ? row->getChildByName(slotPrefix + std::to_string(i)) : nullptr;
        runRewardSlotSway(rewardSlots[i]);
    }
    engine::Node* effects = childByEntry(content, kEffectsEntry);
    burstHolder = childByEntry(effects, kBurstHolderEntry);
    if (engine::Node* rays = childByEntry(effects, kRaysEntry)) {
        rays->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(1.0f, kRaysDegreesPerSecond)));
    }
    countdownGroup = childByEntry(content, kCountdownGroupEntry);
    countdownText = dynamic_cast<engine::Text*>(childByEntry(countdownGroup, kCountdownEntry));
    setTextById(dynamic_cast<engine::Text*>(childByEntry(panel, kMessageEntry)), kMessageRow);
    engine::Node* caption = childByEntry(panel, kCaptionEntry);
    setTextById(dynamic_cast<engine::Text*>(caption), kCaptionRow);
    // Language 0 shows the picture in place of the caption text, the other languages the text in
    // place of the picture.
    if (getLanguageIndex() == 0) {
        setVisibleIf(caption, false);
    } else {
        setVisibleIf(childByEntry(panel, kPictureEntry), false);
    }
}

void LayerFreeCoins::rollRewards(float delay) {
    const FreeCoinsRewards rolled = rollFreeCoinsRewards([] { return std::rand(); }, nowSeconds());
    // Replaces the shared roll at once, before the reveal is played. A reward popup opened from
    // here on pays these items, which are also the ones in the slots.
    items = rolled.items;
    counts = rolled.counts;
    showRewardIcons();
    // The reveal is an invitation to watch, so it needs a watch left and a video ready. The icons
    // have been replaced in either case.
    if (getWatches() >= 1 && RewardedVideoWatcher::videoReady.load()) {
        // The sequence runs on a small child node that removes itself at the end, so rerolls do
        // not pile up nodes. As a child of the popup it also goes away with it, which matters
        // because the callbacks use this.
        auto timer = engine::Node::create();
        addChild(timer);
        timer->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                playFrames(kRevealStart, kRevealEnd);
                playSound(kRevealSound);
            }),
            engine::DelayTime::create(kBurstDelay), engine::CallFunc::create([this] {
                if (burstHolder) {
                    playLayoutEffect(burstHolder, getEncString(kBurstEntry), kBurstFrames,
                                     kBurstPosition);
                }
            }),
            engine::RemoveSelf::create()));
        return;
    }
    if (delay == kVideoRollDelay) {
        playFrames(kStandFrame, kStandFrame);
    }
}

void LayerFreeCoins::showRewardIcons() {
    for (std::size_t i = 0; i < rewardSlots.size(); ++i) {
        engine::Node* slot = rewardSlots[i];
        if (!slot) {
            continue;
        }
        // Clears the icons of the previous roll, or a reroll would stack the new ones on top of
        // them.
        slot->removeAllChildren();
        std::shared_ptr<engine::Node> icon =
            ItemManager::createItemIcon(items[i], counts[i], kSlotIconYOffset, false);
        if (!icon) {
            continue;
        }
        icon->setPosition(kSlotIconPosition);
        icon->setScale(kSlotIconScale);
        slot->addChild(icon);
    }
}

void LayerFreeCoins::refreshView() {
    // Refilling comes first, so the count read next already includes the watches that have fallen
    // due.
    refillWatches();
    const int watches = getWatches();
    if (usedText) {
        usedText->setString(std::to_string(kMaxWatches - watches) + "/4");
    }
    for (int i = 0; i < kMaxWatches; ++i) {
        // Mark i shows when more than i watches are used. With one used, watches is kMaxWatches -
        // 1, so mark 0 shows and mark 1 does not.
        setVisibleIf(usedMarks[static_cast<std::size_t>(i)], watches < kMaxWatches - i);
    }
    const bool ready = RewardedVideoWatcher::videoReady.load();
    if (watches > 0) {
        setVisibleIf(countdownGroup, false);
        setVisibleIf(watchButton, true);
        // The button stays visible without a video and changes its text; a press then opens the
        // message popup.
        setTextById(watchButtonText, ready ? kWatchRow : kNoVideoRow);
        if (rerollButton) {
            // The lock matters because of the tick: without it, a tick within the half second
            // after a reroll would enable the button again.
            rerollButton->setEnabled(ready && !rerollLocked_);
        }
        return;
    }
    if (countdownText) {
        // The clamp keeps a time that has just run out at zero.
        countdownText->setString(formatHms(std::max(0, secondsToNextWatch())));
    }
    if (rerollButton) {
        rerollButton->setEnabled(false);
    }
    setVisibleIf(countdownGroup, true);
    setVisibleIf(watchButton, false);
}

void LayerFreeCoins::onTick() {
    refreshView();
}

void LayerFreeCoins::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (!button || type != engine::TouchEventType::Ended) {
        return;
    }
    switch (button->getTag()) {
    case kRerollTag:
        // Neither the watches nor the video are checked here; refreshView() keeps the button
        // disabled when one of them is missing.
        rollRewards(kRerollDelay);
        rerollLocked_ = true;
        button->setEnabled(false);
        runAfterDelay(
            this,
            [this] {
                rerollLocked_ = false;
                // Lets refreshView() decide about the button, because the last watch or the video
                // may have gone during the lock.
                refreshView();
            },
            kRerollLock);
        return;
    case kWatchTag:
        if (!RewardedVideoWatcher::videoReady.load()) {
            LayerMessagePopup::open(getParent(), kNoVideoLayout,
                                    LayerMessagePopup::kFreeCoinsTexts);
            return;
        }
        // Asks for the video without spending the watch. It is taken off in
        // LayerFreeCoinsReward::init(), so a video that is never rewarded costs nothing.
        if (getWatches() > 0) {
            RewardedVideoWatcher::requestVideo(VideoRequestType::FreeCoins);
        }
        return;
    case kCloseTag:
        closePopup(kCloseStart, kCloseEnd, true, kCloseDelay);
        return;
    default:
        return;
    }
}

// =================================================================================================
// [SECTION] NodeFreeCoinsIcon
// =================================================================================================

std::shared_ptr<NodeFreeCoinsIcon> NodeFreeCoinsIcon::create() {
    auto icon = std::make_shared<NodeFreeCoinsIcon>();
    icon->init();
    return icon;
}

// Attaches the icon's logic to a node that is already in the home layout. This object joins home
// as a child of its own, which keeps it alive and running its tick, while the visible parts stay
// in node.
void NodeFreeCoinsIcon::bindNode(engine::Node* node, engine::Node* home) {
    if (!node || !home) {
        return;
    }
    layoutNode = node;
    timeline = runLayoutTimeline(node, kIconTimelineEntry);
    if (timeline) {
        timeline->gotoFrameAndPlay(0, kIconLoopEnd, true);
    }
    home->addChild(self(), 0, kIconName);
    engine::Node* button = childByEntry(node, kIconButtonEntry);
    iconButton = dynamic_cast<engine::Widget*>(button);
    engine::Node* labelHolder = childByEntry(button, kIconLabelEntry);
    iconLabel = textChild(labelHolder);
    iconMark = childByEntry(button, kIconMarkEntry);
    iconCount = textChild(iconMark);
    bindWidgetTouch(button, self(), [this](engine::Widget* w, engine::TouchEventType type) {
        onButtonTouch(w, type);
    });
    // The lock is decided once, when the node is bound. Below kMinLevel the button is tinted and
    // disabled and its label and mark are hidden; refreshView() checks the level again so that the
    // tick does not bring the mark back.
    if (LevelDataManager::getLevel() < kMinLevel) {
        node->setColor(kLockedTint);
        setVisibleIf(iconMark, false);
        setVisibleIf(labelHolder, false);
        if (iconButton) {
            iconButton->setEnabled(false);
        }
    } else {
        node->setVisible(true);
    }
    refreshView();
    schedule([this](float) { onTick(); }, 1.0f, "free_coins_icon_tick");
}

void NodeFreeCoinsIcon::refreshView() {
    // The icon refills on its own, so the count on the home screen is right without the popup
    // having been opened.
    LayerFreeCoins::refillWatches();
    const int watches = LayerFreeCoins::getWatches();
    if (iconCount) {
        iconCount->setString(std::to_string(watches));
    }
    // With no watches left the label turns into the countdown and the mark with the count is
    // hidden.
    if (watches <= 0) {
        if (iconLabel) {
            iconLabel->setString(formatHms(std::max(0, LayerFreeCoins::secondsToNextWatch())));
        }
        setVisibleIf(iconMark, false);
        return;
    }
    // Puts the caption back after a countdown, since both use the same label.
    setTextById(iconLabel, kCaptionRow);
    // The mark shows the number of watches, but just while a video could be started and the level
    // allows it.
    if (!RewardedVideoWatcher::videoReady.load()) {
        setVisibleIf(iconMark, false);
    } else if (LevelDataManager::getLevel() >= kMinLevel) {
        setVisibleIf(iconMark, true);
    }
}

void NodeFreeCoinsIcon::onTick() {
    refreshView();
}

void NodeFreeCoinsIcon::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // The press look needs the other touch phases too, so it is applied before the filter for
    // Ended.
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended || !getParent()) {
        return;
    }
    // The popup is added beside the icon, to the icon's parent, so it does not depend on the
    // icon's own node.
    getParent()->addChild(LayerFreeCoins::create(), 0, getEncString(LayerFreeCoins::kNameEntry));
}

// =================================================================================================
// [SECTION] LayerFreeCoinsReward
// =================================================================================================

std::shared_ptr<LayerFreeCoinsReward> LayerFreeCoinsReward::create() {
    auto popup = std::make_shared<LayerFreeCoinsReward>();
    popup->init();
    return popup;
}

// Pays as soon as it is built: the watch is spent and the rewards are held here, and the animation
// afterwards just shows it. Creating this popup therefore costs a watch, if there is one, even if
// it is never added to a parent.
bool LayerFreeCoinsReward::init() {
    playSound(LayerFreeCoins::kOpenSound);
    layoutRoot = openLayout(getEncString(kRewardLayoutEntry));
    addDimLayer(childByEntry(layoutRoot, kBackdropEntry));
    playFrames(kOpenStart, kOpenEnd);
    panel_ = childByEntry(childByEntry(layoutRoot, kLayoutPanelEntry), kPanelEntry);
    setTextById(dynamic_cast<engine::Text*>(childByEntry(panel_, kMessageEntry)),
                kRewardMessageRow);
    setTextById(textChild(childByEntry(panel_, kPictureEntry)), kRewardTitleRow);

    // Copied at once, so a later roll in the popup underneath cannot change what is shown or paid
    // here.
    rewardKinds = LayerFreeCoins::items;
    rewardAmounts = LayerFreeCoins::counts;
    const std::string slotPrefix = getEncString(kRewardSlotPrefixEntry);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // The layout counts these slots from 1, so slots_[0] is the node with suffix 1.
        slots_[i] = panel_ ? panel_->getChildByName(slotPrefix + std::to_string(i + 1)) : nullptr;
        std::shared_ptr<engine::Node> icon =
            ItemManager::createItemIconGlow(rewardKinds[i], rewardAmounts[i], kGlowYOffset, false);
        if (slots_[i] && icon) {
            icon->setScale(kGlowScale);
            slots_[i]->addChild(icon);
        }
    }
    // The watch spent and the rewards it pays are stored together.
    engine::KeyValueStore::instance().batch([&] {
        // At 0 the count is left alone. changeWatches(-1) would keep it at 0 but restart the
        // refill clock from now, and the next watch would come later.
        if (getStoredInt(LayerFreeCoins::kWatchesKey, LayerFreeCoins::kMaxWatches) > 0) {
            LayerFreeCoins::changeWatches(-1);
        }
        for (std::size_t i = 0; i < held_.size(); ++i) {
            held_[i] = PendingReward::hold(this, rewardKinds[i], rewardAmounts[i]);
        }
    });

    // Falls back to the popup itself, because this sequence must run even without a panel: it lets
    // the rewards fly and removes the popup.
    engine::Node* runner = panel_ ? panel_ : this;
    runner->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFlyDelay), engine::CallFunc::create([this] { flyRewards(); }),
        engine::DelayTime::create(kRemoveAfterFly),
        engine::CallFunc::create([this] { removeFromParent(); })));
    return true;
}

void LayerFreeCoinsReward::flyRewards() {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        engine::Node* slot = slots_[i];
        // A slot's position is given in its parent's space, so the parent converts it. Without a
        // slot the flight starts at the origin and the reward is still delivered.
        const engine::Vec2 from = slot && slot->getParent()
                                      ? slot->getParent()->convertToWorldSpace(slot->getPosition())
                                      : engine::Vec2{};
        // The icons are handed to the popup's parent, as the popup is removed shortly after.
        held_[i].flyIconTo(getParent(), from, ItemCoins::homeFlyTarget(), kFlyScale);
        playSound(kFlySound);
        playFrames(kFlyStart, kFlyEnd);
    }
}
