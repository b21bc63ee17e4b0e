/*
 * Keeps a tile-collecting quest in the key-value store and runs the widget that shows it. Newly
 * won tiles wait in the static tempCount; bindNode flies them to the button, and the first landing
 * starts animateProgress, which moves them into the stored progress a step at a time. When the
 * target is reached, completeQuest hands over the reward and starts the next quest, and leftover
 * tiles carry on into it. Separately, a one-second tick redraws the countdown and replaces a quest
 * whose time is over. tempCount and willReward belong to no single widget, so they outlast the one
 * that is bound.
 */
#include "foundation/ItemQuest.h"

// [SECTION] stored quest: keys, kinds, start, targets, rewards
// [SECTION] widget: bind, view, tile fly-in, step-wise progress, tip bubble

#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerQuestReward.h"

#include <algorithm>
#include <cstdlib>

// [SECTION] stored quest: keys, kinds, start, targets, rewards

namespace {

constexpr const char* kFinishKey = "quest_finish_count";
constexpr const char* kCurrentKey = "quest_current_count";
constexpr const char* kEndKey = "quest_end_time";
constexpr const char* kTypeKey = "quest_type";
constexpr const char* kRewardItemKey = "quest_reward_item";
constexpr const char* kRewardCountKey = "quest_reward_item_count";
// Holds the next target once it has been drawn ahead; 0 means none is drawn.
constexpr const char* kNextFinishKey = "quest_next_finish_count";

// Each default replaces just its own stored value: a bad item does not reset the amount, nor the
// other way round.
constexpr int kDefaultRewardItem = 9;
constexpr int kDefaultRewardAmount = 10;
constexpr int kQuestSeconds = 86400;
// Adds 0 to 4 whole hours to the day, so a quest lasts between 24 and 28 hours.
constexpr int kExtraHourChoices = 5;

// Indexed by the stored quest kind. The table needs a full row for each kind: a shorter list would
// still compile and leave null names at its end.
struct KindFrames {
    const char* frame1;
    const char* frame2;
};
constexpr std::array<KindFrames, ItemQuest::kKindCount> kKindFrames{{
    {"smtp/allocator/sealed/twen_white.png", "smtp/allocator/sealed/twen_unboxing.png"},
    {"smtp/allocator/sealed/twen_russian.png", "smtp/allocator/sealed/twen_regard.png"},
    {"smtp/allocator/sealed/drop_season.png", "smtp/allocator/sealed/drop_programme.png"},
    {"smtp/allocator/sealed/drop_teach.png", "smtp/allocator/sealed/drop_drought.png"},
}};
// Text row of kind 0's title; the other kinds follow it in order.
constexpr int kTitleRow = 119;

// The % operator keeps the sign of the dividend, so -1 % 7 is -1; adding m and reducing again
// gives 6, a usable index.
int positiveMod(int value, int m) {
    return ((value % m) + m) % m;
}

// A stored count below 0 cannot be a target or progress: it reads as its default.
int storedCount(const char* key) {
    const int v = getStoredInt(key, 0);
    return v < 0 ? 0 : v;
}

} // namespace

// Tiles won but not yet moved into the stored progress. It can end at -1, see animateProgress.
int ItemQuest::tempCount = 0;
bool ItemQuest::willReward = false;

namespace {
// The variable is there for its initializer, which registers the reset at program start.
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    ItemQuest::tempCount = 0;
    ItemQuest::willReward = false;
});
} // namespace

// Returns -1 for an unset or out-of-range kind, so a result of 0 or more can index kKindFrames
// directly.
int ItemQuest::getType() {
    const int kind = getStoredInt(kTypeKey, -1);
    return kind >= 0 && kind < kKindCount ? kind : -1;
}

std::string ItemQuest::getTileFrameName() {
    const int kind = getType();
    return kind < 0 ? std::string() : kKindFrames[static_cast<std::size_t>(kind)].frame1;
}

std::string ItemQuest::getTileFrameName2() {
    const int kind = getType();
    return kind < 0 ? std::string() : kKindFrames[static_cast<std::size_t>(kind)].frame2;
}

bool ItemQuest::isUnlocked() {
    return LevelDataManager::getLevel() >= kUnlockLevel;
}

// The upper bound rejects an end time implausibly far ahead, as after the device clock was set
// back. The subtraction is done in 64 bits so that extreme stored values cannot overflow.
bool ItemQuest::isRunning() {
    const long long left = static_cast<long long>(getStoredInt(kEndKey, 0)) - nowSeconds();
    return left >= 1 && left < kRunningLimit;
}

int ItemQuest::getTarget() {
    return storedCount(kFinishKey);
}

int ItemQuest::getCurrent() {
    return storedCount(kCurrentKey);
}

GameItem ItemQuest::getRewardItem() {
    const int item = getStoredInt(kRewardItemKey, 0);
    return GameItem(item < 0 || item >= kGameItemCount ? kDefaultRewardItem : item);
}

int ItemQuest::getRewardAmount() {
    const int amount = getStoredInt(kRewardCountKey, 0);
    return amount < 1 ? kDefaultRewardAmount : amount;
}

// Draws the target of the following quest once and keeps it in the store until it is taken. That
// way animateProgress, which peeks with clear false, and startQuestData, which takes it with clear
// true, see the same number.
int ItemQuest::getNextTarget(bool clear) {
    int next = storedCount(kNextFinishKey);
    const int finish = getTarget();
    std::srand(static_cast<unsigned>(engine::Clock::processorClock()));
    if (next == 0) {
        if (!isRunning()) {
            next = finish == 0 ? kFirstTarget : (std::rand() % 2 == 0 ? 80 : 100);
        } else if (finish <= 100) {
            // A running quest of 50 leads to 100, and 100 leads to 150.
            next = finish + 50;
        } else {
            // Past 100 the target is random: in about 65 of 100 draws it is 100, 150 or 200,
            // otherwise one of 200, 300, 400, 500 or 600.
            const int r1 = std::rand() % 100;
            const int r2 = std::rand();
            next = r1 > 64 ? 200 + 100 * (r2 % 5) : 100 + 50 * (r2 % 3);
        }
        setStoredInt(kNextFinishKey, next);
    }
    // Clearing makes the next call draw afresh; the value returned now is unaffected.
    if (clear) {
        setStoredInt(kNextFinishKey, 0);
    }
    return next;
}

// Splits kRewardTable by target: rows 0 to 6 up to 200, rows 7 to 9 up to 300, rows 10 to 13
// above. The time picks within the group: target 250 at second 1000 gives 7 + 1000 % 3 = row 8.
// The table must have at least 14 rows.
int ItemQuest::rewardRowFor(int target, int now) {
    if (target <= 200) {
        return positiveMod(now, 7);
    }
    if (target <= 300) {
        return 7 + positiveMod(now, 3);
    }
    return 10 + positiveMod(now, 4);
}

void ItemQuest::startQuestData() {
    // A quest finished in time passes its end time and kind on to the next one, so several targets
    // can be met within one period.
    if (!isRunning()) {
        setStoredInt(kEndKey,
                     nowSeconds() + kQuestSeconds + 3600 * (std::rand() % kExtraHourChoices));
        setStoredInt(kTypeKey, getType() == -1 ? kFirstKind : std::rand() % kKindCount);
    }
    // The old target is still stored while the new one is computed from it. The reward row below
    // reads the target back, so it has to come after this write.
    setStoredInt(kFinishKey, getNextTarget(true));
    const RewardRow& row =
        kRewardTable[static_cast<std::size_t>(rewardRowFor(getTarget(), nowSeconds()))];
    setStoredInt(kRewardItemKey, row.item);
    setStoredInt(kRewardCountKey, row.amount);
    setStoredInt(kCurrentKey, 0);
}

// [SECTION] widget: bind, view, tile fly-in, step-wise progress, tip bubble

namespace {

constexpr int kTimelineEntry = 135;
constexpr int kNameEntry = 985;
constexpr int kButtonEntry = 74;
constexpr int kCountdownEntry = 134;
constexpr int kTipEntry = 137;
constexpr int kGainEntry = 140;
constexpr int kImagesEntry = 141;
constexpr int kImage1Entry = 142;
constexpr int kImage2Entry = 144;
constexpr int kBarGroupEntry = 149;
constexpr int kBarEntry = 100;
constexpr int kRewardHolderEntry = 96;
constexpr int kArrivalEffectEntry = 152;
constexpr int kLastArrivalEffectEntry = 154;
constexpr int kRewardPopupEntry = 156;
constexpr int kRewardIconOffset = 10;
constexpr float kRewardIconScale = 0.65f;
constexpr float kTileImageScale = 0.25f;

// Frame ranges of the layout timeline: 0 to 15 opens the tip, 35 to 50 closes it.
constexpr int kTipOpenEnd = 15;
constexpr int kTipCloseStart = 35;
constexpr int kTipCloseEnd = 50;
constexpr float kTipSeconds = 3.0f;
constexpr float kTipCloseAfterDebt = 2.9f;

// Positions in root_'s own space, since the flying sprites are its children.
constexpr engine::Vec2 kFlyStart{120, 43};
constexpr engine::Vec2 kFlyEnd{0, 20};
constexpr float kFlyScale = 0.4f;
constexpr float kFlySeconds = 1.0f;
constexpr float kFlyStagger = 0.043f;
constexpr int kArrivalFrames = 12;
constexpr int kLastArrivalFrames = 26;
constexpr float kProgressAfterArrival = 0.2667f;
constexpr float kCarryStepSeconds = 0.01f;
constexpr float kStepSeconds = 0.02f;

constexpr float kGainDelay = 1.0f;
constexpr engine::Vec2 kGainRise{0, 50};
constexpr float kGainRiseSeconds = 2.0f;
constexpr float kGainFadeDelay = 1.5f;
constexpr float kGainFadeSeconds = 0.5f;

} // namespace

std::shared_ptr<ItemQuest> ItemQuest::create() {
    auto quest = std::make_shared<ItemQuest>();
    quest->init();
    return quest;
}

bool ItemQuest::init() {
    return true;
}

// Needs the layout and the holder; with either missing nothing is bound. The holder receives the
// widget as a child, and later the reward popup too. The layout is hidden below the unlock level.
void ItemQuest::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    root_ = layoutRoot;
    holder_ = holder;
    const bool unlocked = isUnlocked();
    root_->setVisible(unlocked);
    timeline_ = runLayoutTimeline(root_, kTimelineEntry);
    holder->addChild(self(), 0, getEncString(kNameEntry));
    button_ = childByEntry(root_, kButtonEntry);
    countdownText_ = textChild(childByEntry(button_, kCountdownEntry));
    gainText_ = dynamic_cast<engine::Text*>(childByEntry(button_, kGainEntry));
    tip_ = childByEntry(button_, kTipEntry);
    titleText_ = textChild(tip_);
    rewardHolder_ = childByEntry(tip_, kRewardHolderEntry);
    engine::Node* barGroup = childByEntry(tip_, kBarGroupEntry);
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(barGroup, kBarEntry));
    progressText_ = textChild(barGroup);
    engine::Node* buttonImages = childByEntry(button_, kImagesEntry);
    engine::Node* tipImages = childByEntry(tip_, kImagesEntry);
    // Alternates first and second image, button pair before tip pair; refreshView relies on this
    // order when it picks the frame by i % 2.
    tileImages_ = {childByEntry(buttonImages, kImage1Entry),
                   childByEntry(buttonImages, kImage2Entry), childByEntry(tipImages, kImage1Entry),
                   childByEntry(tipImages, kImage2Entry)};
    bindWidgetTouch(button_, self(), [this](engine::Widget* w, engine::TouchEventType type) {
        onButtonTouch(w, type);
    });
    tipShown = false;
    if (gainText_) {
        gainText_->setString(std::to_string(tempCount));
        gainText_->setVisible(false);
    }

    willReward = false;
    // Target 0 means no quest was ever stored. It must be started here, because refreshView
    // returns early on 0.
    if (getTarget() == 0) {
        startQuest();
    }
    refreshView();
    schedule([this](float) { onTick(); }, 1.0f, "quest_tick");

    if (tempCount < 1) {
        // Reached with nothing pending (the kept extra tile, a process killed before it paid):
        // the quest still pays.
        if (isCompleted()) {
            animateProgress();
        }
        return;
    }
    // Decided before the tiles fly, because the progress takes a while to get there: 40 of 50 with
    // 10 pending already counts as a coming reward.
    willReward = getCurrent() + tempCount >= getTarget() && unlocked;
    if (gainText_) {
        gainText_->setString("+" + std::to_string(tempCount));
        // After one second the gain text appears and rises for two seconds; its fade starts at 1.5
        // and takes 0.5, so both end together before it is hidden.
        gainText_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kGainDelay), engine::Show::create(),
            engine::Spawn::create(
                engine::EaseCubicActionOut::create(
                    engine::MoveBy::create(kGainRiseSeconds, kGainRise)),
                engine::Sequence::create(engine::DelayTime::create(kGainFadeDelay),
                                         engine::FadeOut::create(kGainFadeSeconds))),
            engine::Hide::create()));
    }
    flyTiles();
}

void ItemQuest::startQuest() {
    startQuestData();
    // refreshView builds the reward icon only when none is there, so the old one has to go for the
    // new reward to show.
    if (rewardHolder_) {
        rewardHolder_->removeChildByName("item");
    }
}

void ItemQuest::refreshView() {
    if (getTarget() == 0) {
        return;
    }
    long long left = static_cast<long long>(getStoredInt(kEndKey, 0)) - nowSeconds();
    if (left < 0 || left > kRunningLimit) {
        // A quest that ends at or above its target pays before the next one starts.
        if (isCompleted()) {
            completeQuest(true);
            // completeQuest has already started the next quest and redrawn it, so the values read
            // above are stale.
            return;
        }
        // An expired quest below its target is dropped: its progress returns to 0 and no reward is
        // given.
        startQuest();
        // Read again because startQuest may have written a new end time.
        left = static_cast<long long>(getStoredInt(kEndKey, 0)) - nowSeconds();
    }
    if (getType() >= 0) {
        setTextByIdLines(titleText_, kTitleRow + getType(), 2);
    }
    updateProgress();
    setTextFitted(countdownText_, formatCountdown(static_cast<int>(left)));
    const std::string frames[] = {getTileFrameName(), getTileFrameName2()};
    for (std::size_t i = 0; i < tileImages_.size(); ++i) {
        engine::Node* image = tileImages_[i];
        if (!image) {
            continue;
        }
        image->setScale(kTileImageScale);
        const std::string& frame = frames[i % 2];
        if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) {
            sprite->setSpriteFrame(frame);
        } else if (auto* view = dynamic_cast<engine::ImageView*>(image)) {
            view->loadTexture(frame);
        }
    }
    // The icon is kept between ticks instead of being rebuilt every second. For a reward kind
    // without an icon the holder stays empty and the next tick tries again.
    if (rewardHolder_ && !rewardHolder_->getChildByName("item")) {
        auto icon = ItemManager::createItemIcon(getRewardItem(), getRewardAmount(),
                                                kRewardIconOffset, true);
        if (icon) {
            icon->setScale(kRewardIconScale);
            rewardHolder_->addChild(icon, 0, "item");
        }
    }
}

void ItemQuest::updateProgress() {
    const int current = getCurrent();
    const int target = getTarget();
    if (progressText_) {
        progressText_->setString(std::to_string(current) + "/" + std::to_string(target));
    }
    // The test on target avoids a division by zero. The percentage is cut to a whole number, so 1
    // of 150 still shows an empty bar.
    if (bar_ && target > 0) {
        bar_->setPercent(
            static_cast<float>(static_cast<int>(static_cast<double>(current) / target * 100.0)));
    }
}

void ItemQuest::onTick() {
    refreshView();
}

// Runs a member function later through a weak pointer, so a widget destroyed in the meantime is
// skipped. Without root_ nothing is scheduled and the chain of steps ends.
void ItemQuest::after(float seconds, void (ItemQuest::*step)()) {
    if (!root_) {
        return;
    }
    std::weak_ptr<engine::Node> weak = self();
    runAfterDelay(
        root_,
        [weak, step] {
            if (auto quest = std::static_pointer_cast<ItemQuest>(weak.lock())) {
                (quest.get()->*step)();
            }
        },
        seconds);
}

void ItemQuest::flyTiles() {
    if (!root_) {
        return;
    }
    const std::string frame = getTileFrameName2();
    const engine::Vec2 c1 = curveControlPointAt(kFlyStart, kFlyEnd, 1.0f, 0.3f);
    const engine::Vec2 c2 = curveControlPointAt(kFlyStart, kFlyEnd, 1.0f, 0.7f);
    std::weak_ptr<engine::Node> weak = self();
    // A higher index starts earlier and is more opaque, so the last sprite leads and the others
    // trail it, ever fainter. The opacity 25 + 16 * i has to fit in a byte: index 14 gives 249, so
    // kFlySpriteCount must not exceed 15.
    for (int i = 0; i < kFlySpriteCount; ++i) {
        auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
        sprite->setVisible(false);
        sprite->setPosition(kFlyStart);
        sprite->setOpacity(static_cast<std::uint8_t>(25 + 16 * i));
        sprite->setScale(kFlyScale);
        root_->addChild(sprite);
        sprite->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFlyStagger * static_cast<float>(kFlySpriteCount - i)),
            engine::Show::create(), engine::BezierTo::create(kFlySeconds, c1, c2, kFlyEnd),
            engine::CallFunc::create([weak, i] {
                if (auto quest = std::static_pointer_cast<ItemQuest>(weak.lock())) {
                    quest->onTileArrived(i);
                }
            }),
            engine::RemoveSelf::create()));
    }
}

void ItemQuest::onTileArrived(int index) {
    playSound("qx_act_alive");
    playLayoutEffect(root_, getEncString(kArrivalEffectEntry), kArrivalFrames, kFlyEnd);
    // The highest index has the shortest delay, so this is the first tile to land. Limiting the
    // rest to it starts the progress chain once, while the other tiles are still arriving.
    if (index != kFlySpriteCount - 1) {
        return;
    }
    playLayoutEffect(root_, getEncString(kLastArrivalEffectEntry), kLastArrivalFrames, kFlyEnd);
    openTip();
    after(kProgressAfterArrival, &ItemQuest::animateProgress);
}

// Looks the popup up by name before creating one, so rewards of quests completed in a row collect
// in the same popup. Returns null only without a holder.
LayerQuestReward* ItemQuest::rewardPopup() {
    if (!holder_) {
        return nullptr;
    }
    const std::string name = getEncString(kRewardPopupEntry);
    if (auto* popup = dynamic_cast<LayerQuestReward*>(holder_->getChildByName(name))) {
        return popup;
    }
    auto popup = LayerQuestReward::create();
    holder_->addChild(popup, 1, name);
    return popup.get();
}

// The test on the target keeps an empty store, 0 of 0, from counting as complete.
bool ItemQuest::isCompleted() {
    return getTarget() > 0 && getCurrent() >= getTarget();
}

// The reward goes to the popup as a held credit and the next quest starts in one store batch, so
// a process killed at any point pays the quest exactly once.
void ItemQuest::completeQuest(bool showPopup) {
    // Item and amount are read first, because startQuest below overwrites them with the next
    // quest's reward.
    const GameItem item = getRewardItem();
    const int amount = getRewardAmount();
    const engine::Vec2 rewardStart =
        rewardHolder_ ? rewardHolder_->convertToWorldSpace({0, 0}) : engine::Vec2{};
    engine::KeyValueStore::instance().batch([&] {
        LayerQuestReward* popup = rewardPopup();
        if (!popup) {
            // Without a popup there is nothing to claim from, so the reward is credited directly.
            ItemManager::addItemCount(item, amount);
        } else {
            popup->addReward(item, amount, rewardStart);
            // With showPopup false the reward waits in the popup until a later completion shows
            // it.
            if (showPopup) {
                // The play button and the arrival queue wait for the claim, which clears it.
                willReward = true;
                popup->show();
            }
        }
        startQuest();
    });
    refreshView();
}

void ItemQuest::closeTipLater() {
    std::weak_ptr<engine::Node> weak = self();
    runAfterDelay(
        root_,
        [weak] {
            auto quest = std::static_pointer_cast<ItemQuest>(weak.lock());
            // A tap may have closed the tip during the delay; closing it again would replay the
            // closing frames.
            if (quest && quest->tipShown) {
                quest->closeTip();
            }
        },
        kTipCloseAfterDebt);
}

// Makes one step per call and schedules itself again, so the bar fills gradually. The loop stops
// when tempCount is below 0, so a step is also made at 0: progress 10 of 50 with 3 pending ends at
// 14 with tempCount -1.
void ItemQuest::animateProgress() {
    const int pending = tempCount;
    const int target = getTarget();
    // A stored count above the target is no progress toward the next quest.
    const int current = std::min(getCurrent(), target);
    if (target < 1) {
        return;
    }
    if (pending < 0 && !isCompleted()) {
        closeTipLater();
        return;
    }
    // A peek: the drawn target stays stored for startQuest to take.
    const int next = getNextTarget(false);
    // True when the tiles cover this quest and more than the whole next one, so this quest is paid
    // without animation. With 40 of 50, 130 pending and a next target of 100, 170 exceeds 150 and
    // 120 are carried over. Since that is above 100, another completion must follow, and the popup
    // can wait for it. The sum is 64-bit to avoid overflow.
    if (static_cast<long long>(current) + pending > static_cast<long long>(target) + next) {
        tempCount = current + pending - target;
        completeQuest(false);
        after(kCarryStepSeconds, &ItemQuest::animateProgress);
        return;
    }
    if (current < target) {
        // Large targets move faster: 250 steps by 2 and 600 by 6, so the bar never needs many more
        // steps than for 100.
        int step = target >= 100 ? target / 100 : 1;
        // Near the end single steps take over, so the stored progress lands exactly on the target:
        // at 597 of 600 a step of 6 would overshoot.
        if (current + step > target) {
            step = 1;
        }
        // Progress is stored at every step, so a process killed midway keeps what the bar has
        // already shown.
        setStoredInt(kCurrentKey, current + step);
        tempCount = pending - step;
        updateProgress();
        after(kStepSeconds, &ItemQuest::animateProgress);
        return;
    }
    completeQuest(true);
    // Tiles left over go on into the quest that completeQuest has just started.
    if (pending >= 1) {
        after(kStepSeconds, &ItemQuest::animateProgress);
    } else if (pending < 0) {
        closeTipLater();
    }
}

// Sets no closing timer, so the tip stays open while the progress runs; showTip adds a timer for
// taps.
void ItemQuest::openTip() {
    if (tip_) {
        tip_->setVisible(true);
    }
    if (timeline_) {
        timeline_->gotoFrameAndPlay(0, kTipOpenEnd, false);
    }
    tipShown = true;
}

void ItemQuest::closeTip() {
    if (timeline_) {
        timeline_->gotoFrameAndPlay(kTipCloseStart, kTipCloseEnd, false);
    }
    tipShown = false;
}

void ItemQuest::showTip() {
    openTip();
    if (!tip_) {
        return;
    }
    // Drops the timer of an earlier showing, which would otherwise close this one too soon.
    tip_->stopAllActions();
    std::weak_ptr<engine::Node> weak = self();
    tip_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kTipSeconds), engine::CallFunc::create([weak] {
            auto quest = std::static_pointer_cast<ItemQuest>(weak.lock());
            if (quest && quest->tipShown) {
                quest->closeTip();
            }
        })));
}

void ItemQuest::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    applyButtonPressLook(button, type);
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound("qx_pol_moment");
    if (!tipShown) {
        showTip();
        return;
    }
    // Cancels the automatic closing, so it cannot hit a tip that is reopened within the three
    // seconds.
    if (tip_) {
        tip_->stopAllActions();
    }
    closeTip();
}
