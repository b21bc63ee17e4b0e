/*
 * Shows the rewards of a finished area and turns the claim into a farewell animation. A timed
 * action chain plays the sounds and then enables the claim button. A tap on it replaces each slot
 * by an icon flying in the popup's parent, so the flights do not depend on the popup staying
 * there. The icon of the last slot carries the state change: its landing runs stepArea, which
 * writes LayerBuild::configs and replaces the scene.
 */
#include "villa/LayerBuildReward.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Media.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"
#include "villa/BuildRules.h"
#include "villa/LayerBuild.h"

#include <cstdlib>

namespace {

constexpr int kDimEntry = 181;
constexpr int kFrameEntry = 1;
constexpr int kClaimEntry = 361;
constexpr int kFirstSlotEntry = 749;
constexpr int kTextEntry = 1757;
constexpr int kTextRow = 21;
constexpr float kIconScale = 0.85f;
constexpr engine::Vec2 kJumpEnd{360.0f, 50.0f};
constexpr float kJumpHeight = 250.0f;
constexpr float kLandedScale = 0.5f;
constexpr float kSceneFade = 0.6f;
// The claim opens 3 s after the popup: 1.2166667 + 1.0333333 + 0.75.
constexpr float kFirstSoundDelay = 1.2166667f;
// Counted from the first sound, not from the opening: the second sound comes at 2.25 s, and the
// claim opens 0.75 s after that, at 3 s.
constexpr float kSecondSoundDelay = 1.0333333f;
constexpr float kClaimEnableDelay = 0.75f;
constexpr float kTickStart = 2.45f;
constexpr int kTickCount = 8;

// Takes the kinds out of the shared kBuildRewards table, so the popup has no list of its own to
// keep in step. The table needs at least kRewardCount entries, as indexes 0 to 7 are read.
std::array<GameItem, LayerBuildReward::kRewardCount> rewardKinds() {
    std::array<GameItem, LayerBuildReward::kRewardCount> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i] = GameItem(kBuildRewards[i].kind);
    }
    return kinds;
}

std::array<int, LayerBuildReward::kRewardCount> rewardAmounts() {
    std::array<int, LayerBuildReward::kRewardCount> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] = kBuildRewards[i].count;
    }
    return counts;
}

} // namespace

// This array and rewardCounts are parallel: the same index gives the kind and the amount of one
// slot.
const std::array<GameItem, LayerBuildReward::kRewardCount> LayerBuildReward::rewardItems =
    rewardKinds();
const std::array<int, LayerBuildReward::kRewardCount> LayerBuildReward::rewardCounts =
    rewardAmounts();

std::shared_ptr<LayerBuildReward> LayerBuildReward::create() {
    auto popup = std::make_shared<LayerBuildReward>();
    popup->init();
    return popup;
}

bool LayerBuildReward::init() {
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return false;
    }
    addDimLayer(childByEntry(root, kDimEntry));
    playFrames(0, 180);
    // Tag 0 is the value onButtonTouch accepts.
    claim_ = dynamic_cast<engine::Widget*>(tagged(childByEntry(root, kClaimEntry), 0));
    bindButton(claim_);
    if (claim_) {
        // Stays disabled until the chain in scheduleSounds enables it; onButtonTouch also tests
        // the enabled state, so an early tap does nothing.
        claim_->setEnabled(false);
    }
    playSound("qx_sos_ninth");
    engine::Node* frame = childByEntry(root, kFrameEntry);
    // The rewards were paid with the area's last item; the icons only show them.
    for (int i = 0; i < kRewardCount; ++i) {
        // The slots are consecutive string-table entries: slot 0 is entry 749 and slot 7 is entry
        // 756. A new slot has to continue that run.
        engine::Node* slot = childByEntry(frame, kFirstSlotEntry + i);
        // Kept for flyOut, which hides the slot and starts its flying icon from the slot's
        // position.
        slots_[static_cast<std::size_t>(i)] = slot;
        auto icon =
            ItemManager::createItemIconGlow(rewardItems[static_cast<std::size_t>(i)],
                                            rewardCounts[static_cast<std::size_t>(i)], 0, true);
        if (slot && icon) {
            icon->setScale(kIconScale);
            slot->addChild(icon);
        }
    }
    if (auto* text = dynamic_cast<engine::Text*>(childByEntry(frame, kTextEntry))) {
        setTextById(text, kTextRow);
    }
    scheduleSounds();
    return true;
}

// An index outside 0 to 7 gives null instead of reading past the array.
engine::Node* LayerBuildReward::getSlot(int slot) const {
    return slot >= 0 && slot < kRewardCount ? slots_[static_cast<std::size_t>(slot)] : nullptr;
}

// Runs two independent chains on two empty helper nodes, so the ticks can fall between the steps
// of the other chain. Each helper removes itself at the end of its chain.
void LayerBuildReward::scheduleSounds() {
    auto voices = engine::Node::create();
    addChild(voices);
    std::weak_ptr<engine::Node> weak = self();
    // Sequence steps run one after another, so each delay adds to those before it. The last
    // callback uses the popup through a plain pointer, hence the weak reference it tests first.
    voices->runAction(engine::Sequence::create(
        engine::DelayTime::create(kFirstSoundDelay),
        engine::CallFunc::create([] { playSound("qx_ice_jeep"); }),
        engine::DelayTime::create(kSecondSoundDelay),
        engine::CallFunc::create([] { playSound("qx_thr_different"); }),
        engine::DelayTime::create(kClaimEnableDelay), engine::CallFunc::create([this, weak] {
            if (weak.lock() && claim_) {
                claim_->setEnabled(true);
            }
        }),
        engine::RemoveSelf::create()));
    auto ticks = engine::Node::create();
    addChild(ticks);
    // Eight ticks, one every 1/30 s: the first at 2.45 s and the last at 2.45 + 7/30, about 2.68
    // s, before the claim opens at 3 s.
    ticks->runAction(engine::Sequence::create(
        engine::DelayTime::create(kTickStart),
        engine::Repeat::create(
            engine::Sequence::create(engine::CallFunc::create([] { playSound("qx_day_hat"); }),
                                     engine::DelayTime::create(1.0f / 30.0f)),
            kTickCount),
        engine::RemoveSelf::create()));
}

void LayerBuildReward::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != 0 ||
        !button->isEnabled()) {
        return;
    }
    // The flights start before the close because flyOut needs the slots' positions and the popup's
    // parent.
    for (int i = 0; i < kRewardCount; ++i) {
        flyOut(i);
    }
    // Scheduled before the close, whose removal drops the popup's pending callbacks.
    runAfterDelay(
        this,
        [] {
            if (auto home = SceneHome::instance.lock()) {
                home->showNormalView();
            }
        },
        kRemoveDelay);
    closePopup(180, 200);
}

// Hides the slot and sends a new icon from the same place to kJumpEnd. The icon belongs to the
// popup's parent, not to the popup, as it is still in the air after the popup has begun to close.
void LayerBuildReward::flyOut(int slotIndex) {
    engine::Node* slot = slots_[static_cast<std::size_t>(slotIndex)];
    engine::Node* home = getParent();
    if (!slot || !home) {
        return;
    }
    slot->setVisible(false);
    auto icon =
        ItemManager::createItemIconGlow(rewardItems[static_cast<std::size_t>(slotIndex)],
                                        rewardCounts[static_cast<std::size_t>(slotIndex)], 0, true);
    if (!icon) {
        // An empty node stands in for a missing icon so that the actions still run; without it
        // slot 7 could lose its call to stepArea.
        icon = engine::Node::create();
    }
    icon->setScale(kIconScale);
    // The slot's position is relative to its own parent, so it goes through world space into the
    // space of the node that will hold the icon.
    icon->setPosition(
        home->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition())));
    home->addChild(icon);
    // One of four flight times: 0.7, 0.85, 1.0 or 1.15 s. The draw varies the landings.
    const float flight = 0.7f + 0.15f * static_cast<float>(std::rand() % 4);
    // Tied to the slot number, not to the order of landing, which the random flight times can
    // change.
    const bool last = slotIndex == kRewardCount - 1;
    engine::Node* scene = home;
    std::weak_ptr<engine::Node> weakScene = home->self();
    // The icon waits (90 + 3 * slot) / 60 s before it jumps: 1.5 s for slot 0 and 1.85 s for slot
    // 7. Jump and shrink run together for the same time, so the icon reaches half size as it
    // lands.
    icon->runAction(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(90 + 3 * slotIndex) / 60.0f),
        engine::Spawn::create(engine::JumpTo::create(flight, kJumpEnd, kJumpHeight, 1),
                              engine::ScaleTo::create(flight, kLandedScale)),
        engine::CallFunc::create([scene, weakScene, last] {
            // The callback holds the parent as a plain pointer, so it first checks that the node
            // still exists.
            if (!weakScene.lock()) {
                return;
            }
            playSound("qx_ban_header");
            if (engine::ParticleSystem* burst = addParticleEffect(scene, "leave/ub_cli_fork.plist",
                                                                  kJumpEnd, {0.5f, 0.5f}, 0.5f)) {
                burst->setLocalZOrder(1);
            }
            if (last) {
                stepArea();
            }
        }),
        engine::RemoveSelf::create()));
}

// Static, as it works on the shared build state alone and needs no popup. In an area other than 0
// it changes nothing, and the present scene stays.
void LayerBuildReward::stepArea() {
    if (LayerBuild::configs.empty()) {
        LayerBuild::loadConfigs();
    }
    if (buildArea(LayerBuild::configs) != 0) {
        return;
    }
    // The area is set and saved before the new home scene is created, so that scene is built with
    // area 1 already in the configs.
    LayerBuild::configs[kBuildAreaEntry] = 1;
    LayerBuild::saveConfigs();
    engine::Director::getInstance().replaceScene(SceneHome::createScene(), kSceneFade);
}
