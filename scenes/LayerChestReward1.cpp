/*
 * Runs two reward popups on one timed course kept in the base class; the derived classes supply a
 * Style with layout entries, sound times and slot counts, and a flight target. create() calls
 * init(), which empties the reward list and schedules the course through initPopup(), so rewards
 * have to be added after create() returns. A shown reward sits in held_ from addRewardItem() on,
 * showIcons() puts its icon in a slot at 2.35 s, and flyRewards() sends it off at 4.35 s. The
 * popup removes itself at about 4.68 s.
 */
#include "scenes/LayerChestReward1.h"

#include "engine/Actions.h"
#include "engine/Timeline.h"
#include "foundation/ItemCoins.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <cstddef>
#include <string>

namespace {

constexpr int kBackdropEntry = 181;
constexpr int kLayoutPanelEntry = 1;
// These ranges are frames of the popup's own layout, played through playFrames(); the kHolder
// ranges below belong to the separate timeline run on rewardHolder_.
constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 30;
constexpr int kShowStart = 30;
constexpr int kShowEnd = 65;
constexpr int kFlyStart = 80;
constexpr int kFlyEnd = 100;
constexpr int kHolderOpenStart = 0;
constexpr int kHolderOpenEnd = 105;
constexpr int kHolderShowStart = 200;
constexpr int kHolderShowEnd = 255;

constexpr float kTallScreenRise = 160.0f;
constexpr engine::Vec2 kDefaultTarget{50.0f, 1230.0f};
constexpr engine::Vec2 kDiceTarget{600.0f, 170.0f};
constexpr engine::Vec2 kCoinPrizeTarget{552.0f, 1212.59f};

// The sound count is 1, so the two zero times are never read, and the single reward uses the slot
// whose name ends in 2.
constexpr LayerChestRewardBase::Style kOneRewardStyle{2575, 1418, 1420, {0.5f, 0.0f, 0.0f},
                                                      1,    2,    1};
constexpr LayerChestRewardBase::Style kTwoRewardsStyle{2973, 2978, 1780, {0.5f, 0.96667f, 1.58333f},
                                                       3,    1,    2};

engine::Vec2 raisedOnTallScreen(engine::Vec2 point) {
    return {point.x, point.y + (isTallScreen() ? kTallScreenRise : 0.0f)};
}

} // namespace

// --- the family's course -------------------------------------------------------------------

void LayerChestRewardBase::addRewardItem(GameItem kind, int amount) {
    if (rewardCount >= kMaxRewards) {
        return;
    }
    const auto i = static_cast<std::size_t>(rewardCount);
    rewardKinds[i] = kind;
    rewardAmounts[i] = amount;
    // Indexes below shownCount are the ones showIcons() and flyRewards() visit, so the held
    // credits match the flown ones. With the one-reward style a second reward is stored and
    // counted, but neither held nor shown.
    if (rewardCount < style_.shownCount) {
        held_[i] = PendingReward::hold(this, kind, amount);
    }
    ++rewardCount;
}

// An index outside the added rewards gives Coins here and 0 from getRewardAmount(), so neither
// getter reads past the stored entries.
GameItem LayerChestRewardBase::getRewardKind(int i) const {
    return i >= 0 && i < rewardCount ? rewardKinds[static_cast<std::size_t>(i)] : GameItem::Coins;
}

int LayerChestRewardBase::getRewardAmount(int i) const {
    return i >= 0 && i < rewardCount ? rewardAmounts[static_cast<std::size_t>(i)] : 0;
}

// Checks the index against the style, not against rewardCount; getRewardSlot() adds that check. In
// the two-reward style i = 1 gives the digit 1 + 1 = 2.
engine::Node* LayerChestRewardBase::slotOf(int i) const {
    if (i < 0 || i >= style_.shownCount) {
        return nullptr;
    }
    const std::string name = getEncString(kSlotEntry) + std::to_string(style_.firstSlotDigit + i);
    return panel_ ? panel_->getChildByName(name) : nullptr;
}

engine::Node* LayerChestRewardBase::getRewardSlot(int i) const {
    return i < rewardCount ? slotOf(i) : nullptr;
}

bool LayerChestRewardBase::initPopup() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(style_.layoutEntry));
    addDimLayer(childByEntry(root, kBackdropEntry));
    playFrames(kOpenStart, kOpenEnd);
    panel_ = childByEntry(childByEntry(root, kLayoutPanelEntry), kPanelEntry);
    rewardHolder_ = childByEntry(panel_, style_.holderEntry);
    burstHolder_ = childByEntry(panel_, kBurstHolderEntry);
    rewardTimeline = runLayoutTimeline(rewardHolder_, style_.holderTimelineEntry);
    if (rewardTimeline) {
        rewardTimeline->gotoFrameAndPlay(kHolderOpenStart, kHolderOpenEnd, false);
    }

    // soundTimes count from creation, while a DelayTime waits from the previous step, hence the
    // subtraction: 0.5, 0.96667 and 1.58333 become waits of 0.5, 0.46667 and 0.61666 s.
    engine::Sequence::Actions sounds;
    float last = 0.0f;
    for (int i = 0; i < style_.soundCount; ++i) {
        const float at = style_.soundTimes[static_cast<std::size_t>(i)];
        sounds.push_back(engine::DelayTime::create(at - last));
        sounds.push_back(engine::CallFunc::create([] { playSound(kArriveSound); }));
        last = at;
    }
    sounds.push_back(engine::RemoveSelf::create());
    auto timer = engine::Node::create();
    addChild(timer);
    timer->runAction(engine::Sequence::create(sounds));

    // Without the panel the course runs on the popup, so that it still pays and goes.
    engine::Node* runner = panel_ ? panel_ : this;
    // Removal has to stay the last step, since it may release the popup that the callbacks capture
    // as a raw pointer.
    runner->runAction(engine::Sequence::create(
        engine::DelayTime::create(kHolderOpenDelay), engine::CallFunc::create([this] {
            if (rewardTimeline) {
                rewardTimeline->gotoFrameAndPlay(kHolderShowStart, kHolderShowEnd, false);
            }
        }),
        engine::DelayTime::create(kShowDelay), engine::CallFunc::create([this] { showIcons(); }),
        engine::DelayTime::create(kFlyDelay), engine::CallFunc::create([this] { flyRewards(); }),
        engine::DelayTime::create(kRemoveDelayAfterFly),
        engine::CallFunc::create([this] { removeFromParent(); })));
    return true;
}

void LayerChestRewardBase::showIcons() {
    for (int i = 0; i < rewardCount && i < style_.shownCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        engine::Node* slot = slotOf(i);
        std::shared_ptr<engine::Node> icon =
            ItemManager::createItemIconGlow(rewardKinds[k], rewardAmounts[k], kIconYOffset, false);
        if (slot && icon) {
            slot->addChild(icon);
        }
    }
    playSound(kShowSound);
    if (burstHolder_) {
        playLayoutEffect(burstHolder_, getEncString(kBurstEntry), kBurstFrames, {0.0f, 0.0f});
    }
    playFrames(kShowStart, kShowEnd);
}

void LayerChestRewardBase::flyRewards() {
    for (int i = 0; i < rewardCount && i < style_.shownCount; ++i) {
        engine::Node* slot = slotOf(i);
        // The slot's position is relative to its parent, so the parent does the conversion.
        // Without a slot the start is a default Vec2 and the held reward is still sent.
        const engine::Vec2 from = slot && slot->getParent()
                                      ? slot->getParent()->convertToWorldSpace(slot->getPosition())
                                      : engine::Vec2{};
        // The flight is given the popup's parent, because the popup itself is removed 0.33333 s
        // later.
        held_[static_cast<std::size_t>(i)].flyIconTo(getParent(), from, flightTarget(i), kFlyScale);
        playSound(kFlySound);
        playFrames(kFlyStart, kFlyEnd);
    }
}

// --- one reward ----------------------------------------------------------------------------

LayerChestReward1::LayerChestReward1() : LayerChestRewardBase(kOneRewardStyle) {}

std::shared_ptr<LayerChestReward1> LayerChestReward1::create() {
    auto popup = std::make_shared<LayerChestReward1>();
    popup->init();
    return popup;
}

bool LayerChestReward1::init() {
    rewardCount = 0;
    flyTarget = kNoTarget;
    return initPopup();
}

// The choice is made on the first call and kept in flyTarget, so later calls return it unchanged.
// A target counts as set when either coordinate differs from -1: (-1, 300) is used as it is. On a
// tall screen the default becomes (50, 1390), while the dice target stays put.
engine::Vec2 LayerChestReward1::flightTarget(int i) {
    if (flyTarget.x != kNoTarget.x || flyTarget.y != kNoTarget.y) {
        return flyTarget;
    }
    const GameItem kind = getRewardKind(i);
    if (kind == GameItem::DreamDashDice) {
        flyTarget = kDiceTarget;
    } else if (kind == GameItem::DreamDashCoinPrize) {
        flyTarget = raisedOnTallScreen(kCoinPrizeTarget);
    } else {
        flyTarget = raisedOnTallScreen(kDefaultTarget);
    }
    return flyTarget;
}

// --- two rewards ---------------------------------------------------------------------------

LayerChestTwoRewards::LayerChestTwoRewards() : LayerChestRewardBase(kTwoRewardsStyle) {}

std::shared_ptr<LayerChestTwoRewards> LayerChestTwoRewards::create() {
    auto popup = std::make_shared<LayerChestTwoRewards>();
    popup->init();
    return popup;
}

bool LayerChestTwoRewards::init() {
    rewardCount = 0;
    return initPopup();
}

engine::Vec2 LayerChestTwoRewards::flightTarget(int) {
    return ItemCoins::homeFlyTarget();
}
