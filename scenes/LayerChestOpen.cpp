/*
 * Shows a chest that opens on the first tap and pays out on the second. The rewards are rolled and
 * put on hold while the popup is built, so the animations only show what is already decided.
 * setChestType must follow create: it adds the chest and starts the arrival that makes the button
 * visible. The first tap runs two timed chains side by side, one for the bursts and slots, the
 * other for the chest and button. The second tap releases the held rewards and closes the popup.
 */
#include "scenes/LayerChestOpen.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "foundation/EffectNodes.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kLayoutEntry = 2448;
constexpr int kBackdropEntry = 181;
constexpr int kPanelEntry = 1;
constexpr int kButtonEntry = 74;
constexpr int kChestHolderEntry = 108;
constexpr int kRewardRowEntry = 2409;
constexpr int kSlotEntry = 2455;
constexpr int kSlotItemEntry = 2456;
constexpr int kSlotEffectEntry = 1948;
constexpr int kBurstEntry = 1422;
constexpr int kBurstFrames = 120;
constexpr const char* kSlotBurstLayout = "ms_pock_hurry.csb";

// The button's text row before the first tap; kCollectRow replaces it once the chest has been
// opened.
constexpr int kOpenRow = 35;
constexpr int kCollectRow = 36;
constexpr int kOpenStart = 0;
constexpr int kOpenEnd = 20;
constexpr int kRevealStart = 30;
constexpr int kRevealEnd = 196;
constexpr int kCloseStart = 300;
constexpr int kCloseEnd = 320;
constexpr float kCloseDelay = 0.33333f;

constexpr int kIconYOffset = -15;
constexpr engine::Vec2 kIconPosition{45.0f, 80.0f};
constexpr float kIconScale = 0.6f;
constexpr float kChestScale = 0.6f;
constexpr float kOpeningTimeScale = 1.3f;
constexpr engine::Vec2 kCoinStart{360.0f, 640.0f};
constexpr engine::Vec2 kCoinStartTall{360.0f, 800.0f};

struct ChestFiles {
    const char* skeleton;
    const char* atlas;
};
constexpr ChestFiles kBlueFiles{"fox_follow/fox_enemy/chest_blue.skel",
                                "fox_follow/fox_enemy/chest_blue.atlas"};
constexpr ChestFiles kPurpleFiles{"fox_follow/fox_breakpoint/chest_purple.skel",
                                  "fox_follow/fox_breakpoint/chest_purple.atlas"};

// The arrival, after setChestType.
constexpr float kArriveDelay = 0.5f;
// Each delay counts from the step before it: the chest lands at 0.5 s, the button shows at 1.4 s
// and the standby loop starts at about 1.77 s.
constexpr float kButtonDelay = 0.9f;
constexpr float kStandbyDelay = 0.36667f;
// The reveal after the first tap: burst, slot, burst, slot, burst, slot.
constexpr float kRevealSteps[] = {0.7f, 0.33333f, 0.53333f, 0.33333f, 0.5f, 0.33333f};
// The chest's animations after the first tap.
constexpr float kRevealFramesDelay = 0.15385f;
// These also add up from the tap: layout frames at about 0.15 s, second opening at 0.87 s, third
// at 1.64 s, button back at 2.41 s.
constexpr float kSecondOpenDelay = 0.71795f;
constexpr float kThirdOpenDelay = 0.76667f;
constexpr float kButtonBackDelay = 0.76667f;

constexpr int kCoinBase = 1000;
constexpr int kCoinStep = 50;
constexpr int kCoinSteps = 10;
constexpr int kSmallBoosterPercent = 20;

// Gives 1000 to 1450 coins in steps of 50; a draw of 12 leaves 2 and gives 1100. The draw must not
// be negative, or the amount would fall below the base.
int coinAmount(int draw) {
    return kCoinBase + kCoinStep * (draw % kCoinSteps);
}

} // namespace

// Uses four draws, or five when the small booster comes up, and their order decides the result.
// Draws 7, 15, 3, 12, 9 first pick item 4, then 15 < 20 replaces it with item 1, and the coin
// slots get 1100 and 1450.
ChestRewards rollChestRewards(const std::function<int()>& draw) {
    ChestRewards rewards;
    rewards.kinds[0] = GameItem::Coins;
    int middle = 2 + draw() % 5;
    if (draw() % 100 < kSmallBoosterPercent) {
        middle = draw() % 2;
    }
    // The number is cast straight to GameItem, so values 0 to 6 of that enum decide what can drop;
    // renumbering it changes the rewards.
    rewards.kinds[1] = GameItem(middle);
    rewards.kinds[2] = GameItem::Coins;
    rewards.amounts[0] = coinAmount(draw());
    rewards.amounts[1] = 1;
    rewards.amounts[2] = coinAmount(draw());
    return rewards;
}

void runRewardSlotSway(engine::Node* slot) {
    if (!slot) {
        return;
    }
    // The turns (2 - 4 + 2) and the moves (2 - 4 + 2) each add up to zero, so the endless repeat
    // does not drift away from the slot's place in the layout.
    auto tilt = engine::Sequence::create(engine::RotateBy::create(1.0f, 2.0f),
                                         engine::RotateBy::create(2.0f, -4.0f),
                                         engine::RotateBy::create(1.0f, 2.0f));
    auto bob = engine::Sequence::create(engine::MoveBy::create(0.8f, engine::Vec2{0.0f, 2.0f}),
                                        engine::MoveBy::create(2.0f, engine::Vec2{0.0f, -4.0f}),
                                        engine::MoveBy::create(0.8f, engine::Vec2{0.0f, 2.0f}));
    slot->runAction(engine::RepeatForever::create(engine::Spawn::create(tilt, bob)));
}

std::shared_ptr<LayerChestOpen> LayerChestOpen::create() {
    auto popup = std::make_shared<LayerChestOpen>();
    popup->init();
    return popup;
}

bool LayerChestOpen::init() {
    layoutRoot = openLayout(getEncString(kLayoutEntry));
    addDimLayer(childByEntry(layoutRoot, kBackdropEntry));
    playFrames(kOpenStart, kOpenEnd);
    // Must come before the icon loop, which needs the slot holders found here.
    bindNodes();
    opened = false;
    const ChestRewards rolled = rollChestRewards([] { return std::rand(); });
    rewardKinds = rolled.kinds;
    rewardAmounts = rolled.amounts;
    for (int i = 0; i < kSlotCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        engine::Node* holder = slotItemHolders[k];
        std::shared_ptr<engine::Node> icon =
            ItemManager::createItemIcon(rewardKinds[k], rewardAmounts[k], kIconYOffset, false);
        // A slot without a holder or icon is only not drawn. Its reward still counts, because
        // holdRewards reads the arrays and not the nodes.
        if (!holder || !icon) {
            continue;
        }
        holder->removeAllChildren();
        icon->setPosition(kIconPosition);
        icon->setScale(kIconScale);
        holder->addChild(icon);
    }
    // Comes after the kinds and amounts are stored, since it reads them from the fields.
    holdRewards();
    return true;
}

void LayerChestOpen::bindNodes() {
    engine::Node* panel = childByEntry(layoutRoot, kPanelEntry);
    openButton = dynamic_cast<engine::Widget*>(childByEntry(panel, kButtonEntry));
    buttonText = textChild(openButton);
    chestHolder = childByEntry(panel, kChestHolderEntry);
    engine::Node* row = childByEntry(panel, kRewardRowEntry);
    for (int i = 0; i < kSlotCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Slot names count from 1 while the arrays count from 0: index 0 belongs to the name
        // ending in "1".
        engine::Node* slot =
            row ? row->getChildByName(getEncString(kSlotEntry) + std::to_string(i + 1)) : nullptr;
        slotNodes[k] = slot;
        slotItemHolders[k] = childByEntry(slot, kSlotItemEntry);
        slotEffectHolders[k] = childByEntry(slot, kSlotEffectEntry);
    }
    bindButton(openButton);
    // Hidden until the arrival started by setChestType shows it, so the chest cannot be tapped
    // open before it has landed.
    if (openButton) {
        openButton->setVisible(false);
    }
    setTextById(buttonText, kOpenRow);
}

void LayerChestOpen::holdRewards() {
    // The chest was emptied at the icon's tap: its contents are owed from now on.
    int coins = 0;
    // Coins from all slots are summed into one hold, so 1100 and 1450 become 2550. The other kind
    // has room for a single slot, which fits rollChestRewards: only the middle slot is not coins.
    // A second such slot would overwrite the first.
    GameItem kind = GameItem::Coins;
    int amount = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (rewardKinds[k] == GameItem::Coins) {
            coins += rewardAmounts[k];
        } else {
            kind = rewardKinds[k];
            amount = rewardAmounts[k];
        }
    }
    engine::KeyValueStore::instance().batch([&] {
        coins_ = PendingReward::hold(this, GameItem::Coins, coins);
        if (amount > 0) {
            item_ = PendingReward::hold(this, kind, amount);
        }
    });
}

void LayerChestOpen::setChestType(int type) {
    // Any type other than kBlueChest is treated as purple.
    chestType_ = type == kBlueChest ? kBlueChest : kPurpleChest;
    const ChestFiles& files = chestType_ == kBlueChest ? kBlueFiles : kPurpleFiles;
    // The field is a plain pointer that does not own the node, so it is cleared together with the
    // removal. A repeated call thus swaps the chest instead of adding a second one.
    if (chestSkeleton) {
        chestSkeleton->removeFromParent();
        chestSkeleton = nullptr;
    }
    std::shared_ptr<engine::SkeletonNode> skeleton =
        engine::SkeletonNode::create(files.skeleton, files.atlas, 1.0f);
    skeleton->setTimeScale(1.0f);
    skeleton->setScale(kChestScale);
    skeleton->setPosition({0.0f, 0.0f});
    skeleton->setAnimation(0, "init", false);
    chestSkeleton = skeleton.get();
    engine::Node* holder = chestHolder ? chestHolder : this;
    holder->addChild(skeleton);

    // On the layout, not on the popup: the first tap does not stop it.
    engine::Node* runner = layoutRoot ? layoutRoot : this;
    runner->runAction(engine::Sequence::create(
        engine::DelayTime::create(kArriveDelay), engine::CallFunc::create([this] {
            playSound(kArriveSound);
            chestSkeleton->setAnimation(0, "whereabouts", false);
        }),
        engine::DelayTime::create(kButtonDelay), engine::CallFunc::create([this] {
            if (openButton) {
                openButton->setVisible(true);
            }
        }),
        engine::DelayTime::create(kStandbyDelay),
        engine::CallFunc::create([this] { chestSkeleton->setAnimation(0, "standby", true); })));
}

void LayerChestOpen::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // Only the release of a touch counts, and opened tells the two taps apart.
    if (button != openButton || type != engine::TouchEventType::Ended) {
        return;
    }
    playSound(kClickSound);
    if (!opened) {
        reveal();
        return;
    }
    // Disabled before paying, so that more taps during the closing animation do not pay again.
    openButton->setEnabled(false);
    // Paying comes before closing because the coin flight is given the popup's parent.
    pay();
    closePopup(kCloseStart, kCloseEnd, false, kCloseDelay);
}

void LayerChestOpen::reveal() {
    opened = true;
    // Hidden while the chest opens; the last step of the chest's chain brings it back with the
    // collect text.
    openButton->setVisible(false);
    // Has to stay ahead of the runAction below, since it would also stop the chain started there.
    stopAllActions();
    if (chestSkeleton) {
        chestSkeleton->setTimeScale(kOpeningTimeScale);
        chestSkeleton->setAnimation(0, "oppen1", false);
    }
    playSound(kOpenChestSound);

    engine::Sequence::Actions steps;
    for (int i = 0; i < kSlotCount; ++i) {
        // Every slot takes two entries of kRevealSteps, so the table needs twice kSlotCount
        // values. Bursts come at about 0.7, 1.57 and 2.4 s, slots at about 1.03, 1.9 and 2.73 s.
        steps.push_back(engine::DelayTime::create(kRevealSteps[2 * i]));
        steps.push_back(engine::CallFunc::create([this] { revealBurst(); }));
        steps.push_back(engine::DelayTime::create(kRevealSteps[2 * i + 1]));
        steps.push_back(engine::CallFunc::create([this, i] { showSlot(i); }));
    }
    // The chain runs on a node of its own, and this last step takes that node away after the third
    // slot.
    steps.push_back(engine::RemoveSelf::create());
    auto timer = engine::Node::create();
    addChild(timer);
    timer->runAction(engine::Sequence::create(steps));

    // Plays the second and the third opening, and sets the speed back from the 1.3 used for the
    // first one.
    auto openAgain = [this] {
        if (chestSkeleton) {
            chestSkeleton->setTimeScale(1.0f);
            chestSkeleton->setAnimation(0, "oppen2", false);
        }
    };
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kRevealFramesDelay),
        engine::CallFunc::create([this] { playFrames(kRevealStart, kRevealEnd); }),
        engine::DelayTime::create(kSecondOpenDelay), engine::CallFunc::create(openAgain),
        engine::DelayTime::create(kThirdOpenDelay), engine::CallFunc::create(openAgain),
        engine::DelayTime::create(kButtonBackDelay), engine::CallFunc::create([this] {
            openButton->setVisible(true);
            setTextById(buttonText, kCollectRow);
            if (chestSkeleton) {
                chestSkeleton->setAnimation(0, "box", true);
            }
        })));
}

void LayerChestOpen::revealBurst() {
    playSound(kBurstSound);
    if (chestHolder) {
        playLayoutEffect(chestHolder, getEncString(kBurstEntry), kBurstFrames, {0.0f, 0.0f});
    }
}

void LayerChestOpen::showSlot(int slot) {
    const auto k = static_cast<std::size_t>(slot);
    engine::Node* node = slotNodes[k];
    // A slot missing from the layout is skipped without affecting the payout.
    if (!node) {
        return;
    }
    node->setVisible(true);
    runRewardSlotSway(node);
    if (engine::Node* holder = slotEffectHolders[k]) {
        auto burst = NodeBurstEffect::create();
        burst->loadLayout(kSlotBurstLayout, holder);
        burst->setPosition({0.0f, 0.0f});
    }
}

void LayerChestOpen::pay() {
    // Both flights start at the same point, which lies at height 800 instead of 640 on tall
    // screens.
    const engine::Vec2 from = isTallScreen() ? kCoinStartTall : kCoinStart;
    engine::KeyValueStore::instance().batch([&] {
        // The item is granted at once, the coins as they land on the home counter.
        item_.flyIconTo(nullptr, from, from, 1.0f);
        // The flight runs in the parent, not in this popup, which is about to close.
        coins_.flyTo(getParent(), from, ItemCoins::homeFlyTarget(), 1.0f);
    });
}
