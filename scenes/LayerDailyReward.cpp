/*
 * Shows the reward cycle, lets the player claim a day by watering, and flies the rewards out
 * before the popup closes itself. The stored day and index of the last claim decide what is shown,
 * by the rule in dayIndexFor(). A press runs water(), then claim() when the rain ends,
 * showRewards(), launchIcon() and finally close(), chained by delays and action callbacks. claim()
 * records the day and holds the rewards; the later steps show them and let them fly. rewards_,
 * icons_ and the positions from rewardSlotsX() share one index, with the coins at 0.
 */
#include "scenes/LayerDailyReward.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <cstdlib>

namespace {

constexpr int kLayoutEntry = 1648;
constexpr int kBackdropEntry = 181;
constexpr int kPanelEntry = 1650;
constexpr int kWideEntry = 1656;
constexpr int kCloseEntry = 213;
constexpr int kTitleEntry = 300;
constexpr int kTitlePictureEntry = 40;
constexpr int kFlowerGroupEntry = 1657;
constexpr int kFlowerHolderEntry = 1658;
constexpr int kTextBoxEntry = 1660;
constexpr int kInnerEntry = 1;
constexpr int kWaterEntry = 1661;
constexpr int kCellsEntry = 1662;
constexpr int kCellEntry = 1663;
constexpr int kTodayMarkEntry = 249;
constexpr int kBackgroundEntry = 759;
constexpr int kTodayBackgroundEntry = 1666;
constexpr int kTickEntry = 164;
constexpr int kOverlayEntry = 1668;
constexpr int kCellTextHolderEntry = 1591;
constexpr int kCellTextEntry = 1670;

constexpr int kTitleRow = 104;
constexpr int kUnclaimedCaptionRow = 105;
constexpr int kWaterRow = 106;
constexpr int kClaimedCaptionRow = 107;
constexpr int kCellRow = 108;
constexpr int kCaptionLines = 3;

constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 30;
constexpr int kWaterStart = 120;
constexpr int kWaterEnd = 247;
constexpr int kCloseStart = 483;
constexpr int kCloseEnd = 513;
constexpr float kCloseDelay = 0.4167f;
constexpr float kCloseButtonDelay = 0.5f;

constexpr float kTallShift = 160.0f;
constexpr std::uint8_t kRewardDimOpacity = 170;

constexpr const char* kFlowerSkeleton = "fox_follow/fox_subroutine/daily_flower.skel";
constexpr const char* kFlowerAtlas = "fox_follow/fox_subroutine/daily_flower.atlas";
constexpr const char* kRainSkeleton = "fox_follow/fox_increment/rainning.skel";
constexpr const char* kRainAtlas = "fox_follow/fox_increment/rainning.atlas";
constexpr const char* kRainName = "saRain";
constexpr const char* kRainAnimation = "animation";

constexpr const char* kRewardSound = "qx_fir_offer";
constexpr const char* kRainSound = "qx_flu_footfeet";

// Watering: the button and the caption shrink away while it rains, the flower grows after.
constexpr float kButtonShrinkSeconds = 0.5f;
// The caption waits 0.3 s and shrinks for 0.2 s, so it is gone at 0.5 s, together with the button.
constexpr float kCaptionHideDelay = 0.3f;
constexpr float kCaptionScaleSeconds = 0.2f;
constexpr float kRainSeconds = 2.2f;
constexpr float kCaptionShowDelay = 1.0f;

// The reward icons jump from the flower's side to their slots, wait, then fly home.
constexpr float kIconStartX = 110.0f;
constexpr float kJumpSeconds = 1.0f;
constexpr float kJumpHeight = 100.0f;
constexpr float kIconWait = 1.0f;
constexpr float kIconFadeDelay = 0.3f;
constexpr float kIconShrinkSeconds = 0.5f;
constexpr float kIconStagger = 0.3f;
constexpr float kFlyScale = 1.0f;

engine::Text* textOf(engine::Node* node) {
    return node ? node->getChildByName<engine::Text>("Text") : nullptr;
}

void setShown(engine::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

// The tall-screen value is 80 higher, half of kTallShift.
float middleY() {
    return isTallScreen() ? 720.0f : 640.0f;
}

// The default -1 stands for no claim yet. The comparison is by day number, so a claim late in the
// evening does not block the next morning.
bool claimedToday() {
    return getStoredInt(LayerDailyReward::kDayKey, -1) == currentDayOfYear();
}

// Adds 0 or 1 to Lightning, so the result is Lightning or the kind that follows it in GameItem.
// Reordering that enum would change what is drawn.
GameItem drawBooster() {
    return GameItem(std::rand() % 2 + static_cast<int>(GameItem::Lightning));
}

} // namespace

bool LayerDailyReward::hasShow = false;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerDailyReward::hasShow = false; });
} // namespace

// [SECTION] The cycle

LayerDailyReward::DayIndex LayerDailyReward::dayIndexFor(int today, int lastDay, int lastIndex) {
    // A broken stored index is the never-claimed one.
    if (lastIndex < 0 || lastIndex >= kCycleDays) {
        lastIndex = -1;
    }
    // Compared as today - 1, which cannot overflow: a broken stored day may be any number.
    const bool nextDay = today - 1 == lastDay;
    // With today at 40, a last claim on day 39 continues the cycle and one on day 40 keeps its
    // index, while day 38, a later day such as 41, or -1 starts over at 0.
    if (lastDay == -1 || (today != lastDay && !nextDay)) {
        return {0, true};
    }
    if (nextDay) {
        // Index 2 moves on to 3, the last index 6 wraps to 0, and the never-claimed -1 also gives
        // 0.
        return {(lastIndex + 1) % kCycleDays, false};
    }
    // Already claimed today: the index stays on the claimed day, so the view can mark that day as
    // done.
    return {lastIndex < 0 ? 0 : lastIndex, false};
}

// The icons are centred on x 360, 200 apart for two and 150 apart for three. Counts other than 1
// and 2 get the three positions, so the caller must not index past the third.
std::vector<float> LayerDailyReward::rewardSlotsX(int count) {
    switch (count) {
    case 1:
        return {360.0f};
    case 2:
        return {260.0f, 460.0f};
    default:
        return {210.0f, 360.0f, 510.0f};
    }
}

// Not a plain getter: after a missed day it also stores index 0. The stored day is left alone, so
// a repeated call before the claim takes the same branch and gives 0 again.
int LayerDailyReward::getDayIndex() {
    const DayIndex day =
        dayIndexFor(currentDayOfYear(), getStoredInt(kDayKey, -1), getStoredInt(kIndexKey, -1));
    if (day.reset) {
        setStoredInt(kIndexKey, 0);
    }
    return day.index;
}

// hasShow limits the automatic opening to one per run of the game, even if the player leaves the
// popup unclaimed. The level check comes last, after the two cheaper reasons to refuse.
bool LayerDailyReward::shouldAutoShow() {
    return !hasShow && !claimedToday() && LevelDataManager::getLevel() >= kMinLevel;
}

void LayerDailyReward::saveClaim() {
    // The index must be worked out before the day is written. If yesterday's index was 2, this
    // gives 3; with today already stored, the same call would take the same-day branch and give 2.
    const int index = getDayIndex();
    // Day and index are stored as one batch, because a new day beside an old index would show the
    // wrong cell as claimed.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kIndexKey, index);
        setStoredInt(kDayKey, currentDayOfYear());
    });
}

// [SECTION] The popup

std::shared_ptr<LayerDailyReward> LayerDailyReward::create() {
    auto popup = std::make_shared<LayerDailyReward>();
    popup->init();
    return popup;
}

engine::Node* LayerDailyReward::getCell(int n) const {
    return n >= 1 && n <= kCycleDays ? cells_[static_cast<std::size_t>(n - 1)] : nullptr;
}

void LayerDailyReward::init() {
    playSound(kOpenSound);
    root_ = openLayout(getEncString(kLayoutEntry));
    // This popup keeps its layout at the bottom and moves its panel instead.
    if (root_) {
        root_->setPositionY(0.0f);
    }
    backdrop_ = childByEntry(root_, kBackdropEntry);
    addDimLayer(backdrop_);
    engine::Node* panel = childByEntry(root_, kPanelEntry);
    if (panel && isTallScreen()) {
        panel->setPositionY(kTallShift);
    }
    if (engine::Node* wide = childByEntry(root_, kWideEntry); wide && isTallScreen()) {
        engine::Size size = wide->getContentSize();
        size.width += kTallShift;
        wide->setContentSize(size);
    }
    playFrames(kOpenStart, kOpenEnd);

    closeButton_ = childByEntry(panel, kCloseEntry);
    if (closeButton_) {
        closeButton_->setTag(kCloseTag);
        bindButton(closeButton_);
    }
    const bool firstLanguage = getLanguageIndex() == 0;
    engine::Node* title = childByEntry(panel, kTitleEntry);
    setTextById(textOf(title), kTitleRow);
    // Title text and title picture exclude each other: language 0 gets the picture, the other
    // languages get the text.
    setShown(title, !firstLanguage);
    setShown(childByEntry(panel, kTitlePictureEntry), firstLanguage);

    engine::Node* flowerGroup = childByEntry(root_, kFlowerGroupEntry);
    flowerHolder_ = childByEntry(flowerGroup, kFlowerHolderEntry);
    textBox_ = childByEntry(flowerGroup, kTextBoxEntry);
    caption_ = textOf(textBox_);

    engine::Node* inner = childByEntry(panel, kInnerEntry);
    waterButton_ = childByEntry(inner, kWaterEntry);
    if (waterButton_) {
        waterButton_->setTag(kWaterTag);
        bindButton(waterButton_);
        setTextById(textOf(waterButton_), kWaterRow);
    }
    engine::Node* cells = childByEntry(inner, kCellsEntry);
    for (int n = 1; n <= kCycleDays; ++n) {
        engine::Node* cell =
            cells ? cells->getChildByName(getEncString(kCellEntry) + std::to_string(n)) : nullptr;
        // Layout names count from 1 and the array from 0. A missing cell is kept as null, so the
        // remaining cells stay at their own index.
        cells_[static_cast<std::size_t>(n - 1)] = cell;
        setTextById(dynamic_cast<engine::Text*>(
                        childByEntry(childByEntry(cell, kCellTextHolderEntry), kCellTextEntry)),
                    kCellRow);
    }

    auto flower = engine::SkeletonNode::create(kFlowerSkeleton, kFlowerAtlas, 1.0f);
    flower->setTimeScale(1.0f);
    flower->setPosition({0.0f, 0.0f});
    flower_ = flower.get();
    // Without a holder the flower hangs on the popup itself. Either way it has an owner, and
    // flower_ stays usable for the code that calls it without a null check.
    if (flowerHolder_) {
        flowerHolder_->addChild(flower);
    } else {
        addChild(flower);
    }
    // Has to follow the lookups and the creation of the flower, since it uses the cells, both
    // buttons, the caption and flower_.
    refreshView();
    // Set for a popup opened by hand as well, so shouldAutoShow() will not bring it up again
    // afterwards.
    hasShow = true;
}

void LayerDailyReward::refreshView() {
    // Days before h are done, and day h is done once claimed. With h at 3 and no claim today,
    // cells 1 to 3 are ticked and cell 4 has the today background; after the claim cell 4 is
    // ticked too and gets the normal background back.
    const int h = getDayIndex();
    const bool claimed = claimedToday();
    for (int i = 0; i < kCycleDays; ++i) {
        engine::Node* cell = cells_[static_cast<std::size_t>(i)];
        const bool today = i == h;
        const bool done = i < h || (today && claimed);
        setShown(childByEntry(cell, kTodayMarkEntry), today);
        setShown(childByEntry(cell, kOverlayEntry), done);
        setShown(childByEntry(cell, kTickEntry), done);
        setShown(childByEntry(cell, kBackgroundEntry), !today || claimed);
        setShown(childByEntry(cell, kTodayBackgroundEntry), today && !claimed);
    }
    // Just one of the two buttons is shown: the close button appears when today's reward is
    // claimed, the water button until then.
    setShown(closeButton_, claimed);
    setShown(waterButton_, !claimed);
    // The flower stands one stage further after the claim. At h = 6 it goes from plant7 to plant8,
    // which is why there are eight idle names for seven days.
    flower_->setAnimation(0, idleNames[static_cast<std::size_t>(claimed ? h + 1 : h)], true);
    setTextByIdLines(caption_, claimed ? kClaimedCaptionRow : kUnclaimedCaptionRow, kCaptionLines);
}

void LayerDailyReward::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    if (button->getTag() == kWaterTag) {
        water();
        return;
    }
    // isClosing() keeps a second press during the closing animation from posting the notification
    // twice.
    if (button->getTag() == kCloseTag && !isClosing()) {
        // The arrival queue goes on whichever way the popup closes.
        runAfterDelay(
            this, [] { engine::NotificationCenter::getInstance().post("check_show_layer"); },
            kCloseButtonDelay);
        closePopup(kCloseStart, kCloseEnd, true, kCloseButtonDelay);
    }
}

// [SECTION] Watering and the claim

void LayerDailyReward::water() {
    playSound(kClickSound);
    // One claim a day: a second press while it rains, or after the claim, gives nothing.
    if (watering_ || claimedToday()) {
        return;
    }
    // The day is not stored until claim() runs 2.2 s from now, so claimedToday() stays false
    // during the rain. This flag covers that gap.
    watering_ = true;
    // Fixed at the press and handed on to claim(), so the growth animation and the reward row are
    // those of the day that was watered.
    const int m = getDayIndex();
    if (auto* widget = dynamic_cast<engine::Widget*>(waterButton_)) {
        widget->setEnabled(false);
        widget->runAction(engine::ScaleTo::create(kButtonShrinkSeconds, 0.0f));
    }
    if (textBox_) {
        textBox_->runAction(
            engine::Sequence::create(engine::DelayTime::create(kCaptionHideDelay),
                                     engine::ScaleTo::create(kCaptionScaleSeconds, 0.0f)));
    }
    playFrames(kWaterStart, kWaterEnd);
    auto rain = engine::SkeletonNode::create(kRainSkeleton, kRainAtlas, 1.0f);
    rain->setTimeScale(1.0f);
    rain->setPosition({0.0f, 0.0f});
    rain->setAnimation(0, kRainAnimation, true);
    (flowerHolder_ ? flowerHolder_ : this)->addChild(rain, 1, kRainName);
    playSound(kRainSound);
    runAfterDelay(
        this, [this, m] { claim(m); }, kRainSeconds);
}

void LayerDailyReward::claim(int m) {
    // Must pick the same holder as water() did, or the rain would not be found by its name and
    // would go on looping.
    engine::Node* holder = flowerHolder_ ? flowerHolder_ : this;
    holder->removeChildByName(kRainName);
    // Row m of growNames leads from idle stage m to m + 1, so it is played once and the idle
    // animation of m + 1 follows after growTime.
    flower_->setAnimation(0, growNames[static_cast<std::size_t>(m)], false);
    // The claim and every reward it gives are stored together: the rewards are paid once even
    // if the popup or the process goes away before they have flown.
    extraKinds_ = {drawBooster(), drawBooster()};
    // The coins go in first, which launchIcon() relies on. Index 0 holds one reward of 2000 coins,
    // index 3 holds 3500 coins and one booster, index 6 holds 5000 coins and two boosters, so
    // there are one to three entries.
    const DailyRewardDay& day = kRewards[static_cast<std::size_t>(m)];
    engine::KeyValueStore::instance().batch([&] {
        saveClaim();
        rewards_.push_back(PendingReward::hold(this, GameItem::Coins, day.coins));
        for (int i = 0; i < day.extraItems; ++i) {
            rewards_.push_back(
                PendingReward::hold(this, extraKinds_[static_cast<std::size_t>(i)], 1));
        }
    });
    setTextByIdLines(caption_, kClaimedCaptionRow, kCaptionLines);
    if (textBox_) {
        // The caption returns with its new text 1.2 s after the claim, and the reward icons start
        // from there.
        textBox_->runAction(
            engine::Sequence::create(engine::DelayTime::create(kCaptionShowDelay),
                                     engine::ScaleTo::create(kCaptionScaleSeconds, 1.0f),
                                     engine::CallFunc::create([this] { showRewards(); })));
    } else {
        showRewards();
    }
    runAfterDelay(
        this,
        [this, m] {
            // Runs 1.8333 s after the claim. The refreshView() in launchIcon() comes at least 2 s
            // after it, so it does not cut the growth short.
            flower_->setAnimation(0, idleNames[static_cast<std::size_t>(m + 1)], true);
            if (auto* widget = dynamic_cast<engine::Widget*>(waterButton_)) {
                // The button is still scaled to 0 here and refreshView() hides it soon after; a
                // press would be turned away by claimedToday().
                widget->setEnabled(true);
            }
        },
        growTime);
}

// [SECTION] The rewards

void LayerDailyReward::showRewards() {
    // A second call would launch the same rewards again, so it stops once there are icons.
    if (!icons_.empty()) {
        return;
    }
    if (backdrop_) {
        const engine::Size size = backdrop_->getContentSize();
        backdrop_->addChild(
            engine::ColorLayer::create({0, 0, 0, kRewardDimOpacity}, size.width, size.height));
    }
    const int count = static_cast<int>(rewards_.size());
    for (std::size_t i = 0; i < rewards_.size(); ++i) {
        const PendingReward& reward = rewards_[i];
        std::shared_ptr<engine::Node> icon =
            ItemManager::createItemIconPlatform(reward.getKind(), reward.getAmount(), 0, true);
        // An empty node stands in for an icon that could not be made. It keeps icons_ aligned with
        // rewards_, and its actions still fly the reward and, for the last slot, close the popup.
        if (!icon) {
            icon = engine::Node::create();
        }
        icon->setPosition({kIconStartX, middleY()});
        addChild(icon, 1);
        icons_.push_back(icon.get());
    }
    // A separate loop, because the last icon is recognised by the final size of icons_. Launched
    // inside the loop above, each icon would look like the last one and close the popup.
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        launchIcon(i, count, kIconStagger * static_cast<float>(i), i + 1 == icons_.size());
    }
}

void LayerDailyReward::launchIcon(std::size_t slot, int count, float delay, bool lastIcon) {
    engine::Node* icon = icons_[slot];
    // slot has to be below count, and count must be the same for the whole set, since it selects
    // the row of positions.
    const engine::Vec2 target{rewardSlotsX(count)[slot], middleY()};
    const bool coins = slot == 0;
    engine::Sequence::Actions steps;
    if (coins) {
        playSound(kRewardSound);
    } else {
        // The third icon's sound comes at once, the second's as it shows.
        if (slot == 2) {
            playSound(kRewardSound);
        }
        // The later icons wait invisibly at the start point, 0.3 s for slot 1 and 0.6 s for slot
        // 2, so they appear to jump out one after the other.
        steps.push_back(engine::Hide::create());
        steps.push_back(engine::DelayTime::create(delay));
        steps.push_back(engine::Show::create());
        if (slot == 1) {
            steps.push_back(engine::CallFunc::create([] { playSound(kRewardSound); }));
        }
    }
    steps.push_back(engine::JumpTo::create(kJumpSeconds, target, kJumpHeight, 1));
    steps.push_back(engine::DelayTime::create(kIconWait));
    steps.push_back(engine::CallFunc::create([this, slot, target, coins] {
        // The coins land first, so the view switches to the claimed state once, on their flight:
        // the tick appears and the close button takes the place of the water button.
        if (coins) {
            refreshView();
        }
        // The flight is given the popup's parent rather than the popup, which is about to close.
        rewards_[slot].flyTo(getParent(), target, ItemCoins::homeFlyTarget(), kFlyScale);
        if (!coins) {
            playSound(kRewardSound);
        }
    }));
    steps.push_back(engine::DelayTime::create(kIconFadeDelay));
    steps.push_back(engine::ScaleTo::create(kIconShrinkSeconds, 0.0f));
    // With three icons the last one waits 0.6 s, jumps 1 s, rests 1 s, then takes 0.3 s and 0.5 s
    // to vanish, so the popup starts closing 3.4 s after showRewards().
    if (lastIcon) {
        steps.push_back(engine::CallFunc::create([this] { close(); }));
    }
    icon->runAction(engine::Sequence::create(steps));
}

void LayerDailyReward::close() {
    // The player may have pressed the close button, shown since the coins flew, before the last
    // icon gets here. Then that press has already scheduled the notification.
    if (isClosing()) {
        return;
    }
    // Scheduled before the removal, which drops the popup's pending callbacks.
    runAfterDelay(
        this, [] { engine::NotificationCenter::getInstance().post("check_show_layer"); },
        kCloseDelay);
    closePopup(kCloseStart, kCloseEnd, true, kCloseDelay);
}
