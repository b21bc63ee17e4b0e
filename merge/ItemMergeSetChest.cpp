/*
 * Shows one reward chest in one of three looks and pays its reward on a tap. bind names the item,
 * refreshLook works out the look from the flags in LayerMergeSet, and claim trusts that cached
 * look, so the look has to be refreshed whenever the flags change. After a claim the count notice
 * is posted, which makes ItemSetIcon recount its badge.
 */
#include "merge/ItemMergeSetChest.h"

#include "merge/ItemBlueChest.h"
#include "merge/LayerMergeSet.h"
#include "merge/SceneMerge.h"

#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/ShaderEffect.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerChestReward1.h"

namespace {

constexpr int kLayoutEntry = 3265;
constexpr int kButtonEntry = 74;
constexpr int kPictureEntry = 97;
constexpr int kStillFrame = 1;
// The claimable look loops over frames 10 to 60; the other two looks rest on kStillFrame.
constexpr int kLoopStart = 10;
constexpr int kLoopEnd = 60;
// At this level the reward kind is a merge chest instead of coins, and claim also adds one chest
// to ItemBlueChest.
constexpr int kChestLevel = 5;
constexpr engine::Vec2 kCounterOffset{-84.0f, -22.0f};
constexpr const char* kRewardPopupName = "LayerChestReward1";

} // namespace

std::shared_ptr<ItemMergeSetChest> ItemMergeSetChest::create() {
    auto chest = std::make_shared<ItemMergeSetChest>();
    return chest->init() ? chest : nullptr;
}

// A missing layout is the one failure. Timeline, button and grey copy may each be absent, and
// refreshLook checks for them.
bool ItemMergeSetChest::init() {
    const std::string path = getEncString(kLayoutEntry);
    std::shared_ptr<engine::Node> root = engine::loadLayout(path);
    if (!root) {
        return false;
    }
    layoutRoot = root.get();
    addChild(root);
    timeline = engine::loadTimeline(path);
    if (timeline) {
        layoutRoot->runAction(timeline);
    }
    button = dynamic_cast<engine::Widget*>(childByEntry(layoutRoot, kButtonEntry));
    bindWidgetTouch(button, self(), [this](engine::Widget* pressed, engine::TouchEventType phase) {
        onButtonTouch(pressed, phase);
    });
    // The grey copy is a sprite of its own on top of the layout, so the locked look is a matter of
    // showing it and the picture itself stays unchanged.
    if (std::shared_ptr<ShaderEffectSprite> grey = makeGreySprite(
            dynamic_cast<const engine::Sprite*>(childByEntry(layoutRoot, kPictureEntry)))) {
        greyCopy = grey.get();
        layoutRoot->addChild(grey);
    }
    return true;
}

void ItemMergeSetChest::bind(int chainType, int chainLevel) {
    type = chainType;
    level = chainLevel;
    refreshLook();
}

void ItemMergeSetChest::refreshLook() {
    // Locked is tested first, so an item that is not unlocked looks locked whatever its claimed
    // flag says.
    look_ = !LayerMergeSet::isItemUnlocked(type, level) ? Look::kLocked
            : LayerMergeSet::isClaimed(type, level)     ? Look::kClaimed
                                                        : Look::kClaimable;
    const bool claimable = look_ == Look::kClaimable;
    if (greyCopy) {
        greyCopy->setVisible(look_ == Look::kLocked);
    }
    if (button) {
        button->setEnabled(claimable);
    }
    if (!timeline) {
        return;
    }
    if (claimable) {
        // A refresh while the loop is running leaves it alone; without this test each refresh
        // would jump back to frame 10.
        if (!timeline->isPlaying()) {
            timeline->gotoFrameAndPlay(kLoopStart, kLoopEnd, true);
        }
    } else {
        timeline->gotoFrameAndPause(kStillFrame);
    }
}

void ItemMergeSetChest::onButtonTouch(engine::Widget* pressed, engine::TouchEventType phase) {
    applyButtonPressLook(pressed, phase);
    if (phase == engine::TouchEventType::Ended) {
        claim();
    }
}

void ItemMergeSetChest::claim() {
    playSound(PopupBase::kClickSound);
    // Once a claim has gone through, refreshLook has set kClaimed, so a second tap ends here. The
    // range test has to come before the level is used as an index into rewardCoins.
    if (look_ != Look::kClaimable || level < 0 ||
        level >= static_cast<int>(LayerMergeSet::rewardCoins.size())) {
        return;
    }
    const GameItem kind = level == kChestLevel ? GameItem::MergeChest : GameItem::Coins;
    const int amount = LayerMergeSet::rewardCoins[static_cast<std::size_t>(level)];
    std::shared_ptr<SceneMerge> screen = SceneMerge::instance.lock();
    // The popup goes on the merge scene if it is alive, otherwise on the chest's own parent. With
    // neither there is no host and no popup is made.
    engine::Node* host = screen ? static_cast<engine::Node*>(screen.get()) : getParent();
    std::shared_ptr<LayerChestReward1> popup = host ? LayerChestReward1::create() : nullptr;
    if (!popup) {
        // Nothing could show the reward: it stays to be claimed.
        return;
    }
    // The reward held by the popup, the chest it adds and the claim are stored together.
    engine::KeyValueStore::instance().batch([&] {
        host->addChild(popup, 0, kRewardPopupName);
        popup->addRewardItem(kind, amount);
        popup->flyTarget = screen ? screen->coinFlyTarget(kCounterOffset) : ItemCoins::endPos;
        if (level == kChestLevel) {
            ItemBlueChest::addChests(1, 0);
        }
        LayerMergeSet::setClaimed(type, level, true);
    });
    // Posted after the batch, so a listener that recounts finds this reward already claimed.
    engine::NotificationCenter::getInstance().post(LayerMergeSet::kCountNotice);
    refreshLook();
}
