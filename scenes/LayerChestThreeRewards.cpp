/*
 * Plays a chest popup from creation to removal without input. init() resets the list, builds the
 * layout and queues the whole course, so addRewardItem() belongs after create(), and before the
 * reveal at 2.35 s if the item's icon is to appear. Index i ties together a kind, an amount, a
 * target, a slot and a pending credit across parallel arrays. reveal() fills the slots,
 * flyRewards() sends the credits off at 4.35 s, and the popup goes at about 4.68 s.
 */
#include "scenes/LayerChestThreeRewards.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "foundation/ItemCoins.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 1413;
constexpr int kChestTimelineEntry = 1420;
constexpr int kBurstEntry = 1422;
// This entry is the node given to addDimLayer(); the node that holds the chest and the slots is
// kChestGroupEntry.
constexpr int kPanelEntry = 181;
constexpr int kContentEntry = 1;
constexpr int kChestGroupEntry = 1417;
constexpr int kChestEntry = 1418;
constexpr int kSlotGroupEntry = 817;
constexpr int kSlotEntry = 190;

constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 30;
constexpr int kShakeEnd = 105;
constexpr int kChestOpenStart = 200;
constexpr int kChestOpenEnd = 255;
constexpr int kRevealStart = 30;
constexpr int kRevealEnd = 65;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kBurstFrames = 120; // 2 s

constexpr int kIconYOffset = 8;
constexpr float kFlyScale = 0.6f;
// Has to equal both coordinates of kDefaultTarget in the header, because destinationOf() compares
// with this constant.
constexpr float kNoTarget = -1000.0f;

// From creation: the chest opens, the items show, they fly, the popup goes.
constexpr float kOpenDelay = 2.0833333f;
constexpr float kRevealDelay = 0.26666668f;
constexpr float kFlyDelay = 2.0f;
constexpr float kRemoveAfterFly = 0.33333334f;
// The chest's three knocks while it shakes.
constexpr float kKnockDelays[] = {0.5f, 0.4666667f, 0.6166667f};

constexpr const char* kKnockSound = "qx_sol_africa";
constexpr const char* kRevealSound = "qx_sou_washroom";
constexpr const char* kFlySound = "qx_fir_offer";

} // namespace

std::shared_ptr<LayerChestThreeRewards> LayerChestThreeRewards::create() {
    auto popup = std::make_shared<LayerChestThreeRewards>();
    if (!popup->init()) {
        return nullptr;
    }
    return popup;
}

engine::Node* LayerChestThreeRewards::getSlot(int i) const {
    return i >= 0 && i < kMaxRewards ? slots_[static_cast<std::size_t>(i)] : nullptr;
}

bool LayerChestThreeRewards::init() {
    rewardCount = 0;
    playSound(kOpenSound);
    popupRoot = openLayout(getEncString(kLayoutEntry));
    popupTimeline = getTimeline();
    playFrames(kOpenStart, kOpenEnd);
    addDimLayer(childByEntry(popupRoot, kPanelEntry));
    chestGroup_ = childByEntry(childByEntry(popupRoot, kContentEntry), kChestGroupEntry);
    chest_ = childByEntry(chestGroup_, kChestEntry);
    slotGroup_ = childByEntry(chestGroup_, kSlotGroupEntry);
    // The slot names end in 1 to 3 while the array counts from 0. Without the chest group the
    // slots are null, which reveal() and flyRewards() allow for.
    for (int i = 0; i < kMaxRewards; ++i) {
        slots_[static_cast<std::size_t>(i)] =
            chestGroup_
                ? chestGroup_->getChildByName(getEncString(kSlotEntry) + std::to_string(i + 1))
                : nullptr;
    }
    chestTimeline = engine::loadTimeline(getEncString(kChestTimelineEntry));
    if (chest_ && chestTimeline) {
        chest_->runAction(chestTimeline);
        chestTimeline->gotoFrameAndPlay(0, kShakeEnd, false);
    }

    auto knocks = engine::Node::create();
    addChild(knocks);
    engine::Sequence::Actions knockSteps;
    // These are waits between knocks, not times from creation: the sounds fall at 0.5, about 0.967
    // and about 1.583 s, before the chest opens at 2.083 s.
    for (float delay : kKnockDelays) {
        knockSteps.push_back(engine::DelayTime::create(delay));
        knockSteps.push_back(engine::CallFunc::create([] { playSound(kKnockSound); }));
    }
    knockSteps.push_back(engine::RemoveSelf::create());
    knocks->runAction(engine::Sequence::create(knockSteps));

    // Without the chest group the sequence runs on the popup itself.
    engine::Node* runner = chestGroup_ ? chestGroup_ : this;
    // removeFromParent() comes last because it may release the popup that the callbacks capture as
    // a raw pointer.
    runner->runAction(engine::Sequence::create(
        engine::DelayTime::create(kOpenDelay), engine::CallFunc::create([this] {
            if (chestTimeline) {
                chestTimeline->gotoFrameAndPlay(kChestOpenStart, kChestOpenEnd, false);
            }
        }),
        engine::DelayTime::create(kRevealDelay), engine::CallFunc::create([this] { reveal(); }),
        engine::DelayTime::create(kFlyDelay), engine::CallFunc::create([this] { flyRewards(); }),
        engine::DelayTime::create(kRemoveAfterFly),
        engine::CallFunc::create([this] { removeFromParent(); })));
    return true;
}

void LayerChestThreeRewards::addRewardItem(GameItem kind, int amount, engine::Vec2 flyTarget) {
    if (rewardCount >= kMaxRewards) {
        return;
    }
    const auto i = static_cast<std::size_t>(rewardCount);
    rewardKinds[i] = kind;
    rewardAmounts[i] = amount;
    flyTargets[i] = flyTarget;
    // Every accepted reward is held, and flyRewards() walks the same indexes. A fourth call has
    // already returned above, so it neither stores nor holds anything.
    rewards_[i] = PendingReward::hold(this, kind, amount);
    ++rewardCount;
}

void LayerChestThreeRewards::reveal() {
    for (int i = 0; i < rewardCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        engine::Node* slot = slots_[k];
        std::shared_ptr<engine::Node> icon =
            ItemManager::createItemIconGlow(rewardKinds[k], rewardAmounts[k], kIconYOffset, false);
        // A missing icon or slot skips just this one item; the sound, the burst and the frames
        // below still play.
        if (slot && icon) {
            slot->addChild(icon);
        }
    }
    playSound(kRevealSound);
    if (chestGroup_) {
        playLayoutEffect(chestGroup_, getEncString(kBurstEntry), kBurstFrames, {0.0f, 0.0f});
    }
    playFrames(kRevealStart, kRevealEnd);
}

// Doesn't check i, which must be 0 to 2. One coordinate of -1000 is enough to pick the coin
// counter: (-1000, 300) goes there, while (200, 300) is used as given.
engine::Vec2 LayerChestThreeRewards::destinationOf(int i) const {
    const engine::Vec2 target = flyTargets[static_cast<std::size_t>(i)];
    if (target.x != kNoTarget && target.y != kNoTarget) {
        return target;
    }
    return ItemCoins::homeFlyTarget();
}

void LayerChestThreeRewards::flyRewards() {
    // With no rewards added, neither the fly sound nor the closing frames play, and the popup is
    // still removed on time.
    for (int i = 0; i < rewardCount; ++i) {
        engine::Node* slot = slots_[static_cast<std::size_t>(i)];
        const engine::Vec2 from = slot && slot->getParent()
                                      ? slot->getParent()->convertToWorldSpace(slot->getPosition())
                                      : engine::Vec2{};
        rewards_[static_cast<std::size_t>(i)].flyTo(getParent(), from, destinationOf(i), kFlyScale);
        playSound(kFlySound);
        playFrames(kCloseStart, kCloseEnd);
    }
}
