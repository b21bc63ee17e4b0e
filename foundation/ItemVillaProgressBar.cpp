/*
 * Shows how many pieces of a villa room are placed and pays a gift of three rewards once the
 * room's milestone is reached. An animated refresh that finds it reached raises the stored collect
 * count and holds the rewards, then runMilestone redraws the bar, and after a further delay
 * openGift releases the rewards into a popup. A plain refresh only draws. Progress is read from
 * the store on every refresh, so the widget keeps no count of its own.
 */
#include "foundation/ItemVillaProgressBar.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerChestThreeRewards.h"
#include "villa/LayerVilla.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kTimelineEntry = 172;
constexpr int kButtonEntry = 74;
constexpr int kTextEntry = 174;
constexpr int kBarEntry = 100;
constexpr int kBadgeEntry = 176;
constexpr float kMilestoneDelay = 0.5f;
constexpr float kGiftDelay = 1.0f;
constexpr float kVillaGiftDelay = 2.4f;
constexpr float kRefreshLaterSeconds = 1.3f;
// The last room has no villa gift of its own.
constexpr int kLastRoomWithVillaGift = 3;
constexpr int kGiftMinutes = 30;

// For room 2, "furnitureIndex_%d" becomes "furnitureIndex_2". The buffer holds 47 characters; a
// longer key would lose its end, and with it the room number.
std::string roomKey(const char* format, int room) {
    char key[48];
    std::snprintf(key, sizeof key, format, room);
    return key;
}

int placedPieces(int room) {
    return std::max(0, getStoredInt(roomKey("furnitureIndex_%d", room), 0));
}

int collectedMilestones(int room) {
    return getStoredInt(roomKey("villaCollectTimes_%d", room), 0);
}

// The table is indexed without a check, so the room must already have gone through clampRoom.
int roomSize(int room) {
    return ItemVillaProgressBar::kMilestones[static_cast<std::size_t>(room)][0];
}

int clampRoom(int room) {
    return std::clamp(room, 0, ItemVillaProgressBar::kRoomCount - 1);
}

} // namespace

bool ItemVillaProgressBar::bShowVillaGift = false;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { ItemVillaProgressBar::bShowVillaGift = false; });
} // namespace

std::shared_ptr<ItemVillaProgressBar> ItemVillaProgressBar::create() {
    auto bar = std::make_shared<ItemVillaProgressBar>();
    bar->init();
    return bar;
}

bool ItemVillaProgressBar::init() {
    return true;
}

int ItemVillaProgressBar::currentMilestone(int room) {
    const int t = collectedMilestones(clampRoom(room));
    // Past its one milestone (or a broken count) a room has none further.
    if (t != 0) {
        return -1;
    }
    return kMilestones[static_cast<std::size_t>(clampRoom(room))][0];
}

// A piece costs 3 stars in room 0 and 6 in every later room. With 20 stars in room 1, three pieces
// cost 18 and a fourth would bring it to 24, so the result is 3, or fewer when less than three
// places are left.
int ItemVillaProgressBar::getAffordableCount(int room) {
    const int r = clampRoom(room);
    const long long balance = LayerVilla::getStars();
    const int placed = placedPieces(r);
    const int size = roomSize(r);
    const int cost = std::min(3 * r + 3, 6);
    int k = 0;
    for (int step = 1; step <= size; ++step) {
        if (placed + step > size || balance - static_cast<long long>(step) * cost < 0) {
            break;
        }
        k = step;
    }
    return k;
}

void ItemVillaProgressBar::bindNode(engine::Node* layoutRoot, int room, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    room_ = clampRoom(room);
    holder_ = holder;
    timeline_ = runLayoutTimeline(layoutRoot, kTimelineEntry);
    holder->addChild(self());
    bindWidgetTouch(
        childByEntry(layoutRoot, kButtonEntry), self(),
        [this](engine::Widget* w, engine::TouchEventType type) { onButtonTouch(w, type); });
    text_ = dynamic_cast<engine::Text*>(childByEntry(layoutRoot, kTextEntry));
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(layoutRoot, kBarEntry));
    badge_ = childByEntry(layoutRoot, kBadgeEntry);
    // Binding draws without animation, so it never pays: a milestone already reached waits for the
    // next animated refresh.
    refreshView(false);
}

void ItemVillaProgressBar::refreshView(bool animate) {
    const int placed = placedPieces(room_);
    const int milestone = currentMilestone(room_);
    // Once the milestone is collected the total repeats the placed count, as in "12/12", and the
    // bar below is full.
    const int shownTotal = milestone == -1 ? placed : milestone;
    if (text_) {
        text_->setString(std::to_string(placed) + "/" + std::to_string(shownTotal));
    }
    // The division is done in whole numbers, so 7 of 30 gives 23 percent. Testing for zero or less
    // first also keeps a zero milestone from being a divisor.
    const float percent = milestone <= 0 ? 100.0f : static_cast<float>(placed * 100 / milestone);
    if (bar_) {
        bar_->stopAllActions();
        if (animate) {
            bar_->runAction(engine::ProgressTo::create(kBarSeconds, percent));
        } else {
            bar_->setPercent(percent);
        }
    }
    const int affordable = getAffordableCount(room_);
    if (badge_) {
        setTextFitted(textChild(badge_), std::to_string(affordable));
        badge_->setVisible(affordable > 0);
    }
    // Only a room with a milestone still ahead collects one, so the gift is paid once.
    if (milestone == -1 || placed < milestone || !animate) {
        return;
    }
    // The count goes up before the delays start. Another animated refresh in that time reads the
    // milestone as -1 and returns above, so it holds no second gift.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(roomKey("villaCollectTimes_%d", room_), collectedMilestones(room_) + 1);
        holdGift();
    });
    // The delay runs on the text node; without one the milestone step runs at once, so the held
    // gift still gets opened.
    if (!text_) {
        runMilestone(placed, animate);
        return;
    }
    // The bar may be gone when the delay ends, so the callback keeps a weak pointer and does
    // nothing if the lock fails.
    std::weak_ptr<engine::Node> weak = self();
    runAfterDelay(
        text_,
        [weak, placed, animate] {
            if (auto bar = std::static_pointer_cast<ItemVillaProgressBar>(weak.lock())) {
                bar->runMilestone(placed, animate);
            }
        },
        kMilestoneDelay);
}

// Redraws without animation, which shows the collected state and cannot enter the paying branch
// again. A full room from 0 to 3 raises bShowVillaGift and opens the gift after 2.4 seconds;
// otherwise it opens after 1 second.
void ItemVillaProgressBar::runMilestone(int placed, bool animate) {
    refreshView(false);
    float delay = kGiftDelay;
    if (animate && room_ <= kLastRoomWithVillaGift && placed >= roomSize(room_)) {
        delay = kVillaGiftDelay;
        bShowVillaGift = true;
    }
    std::weak_ptr<engine::Node> weak = self();
    runAfterDelay(
        this,
        [weak] {
            if (auto bar = std::static_pointer_cast<ItemVillaProgressBar>(weak.lock())) {
                bar->openGift();
            }
        },
        delay);
}

// Draws the gift at once, so it is settled before the popup exists: 5000, 6000, 7000 or 8000
// coins, one or two of item 0 or 1, and an item from 7 to 10 with the amount 30.
void ItemVillaProgressBar::holdGift() {
    const int coins = 5000 + 1000 * (std::rand() % 4);
    const int booster = std::rand() % 2;
    const int boosterCount = 1 + std::rand() % 2;
    const int timed = 7 + std::rand() % 4;
    gift_.push_back(PendingReward::hold(this, GameItem::Coins, coins));
    gift_.push_back(PendingReward::hold(this, GameItem(booster), boosterCount));
    gift_.push_back(PendingReward::hold(this, GameItem(timed), kGiftMinutes));
}

// Emptying the list at the end makes a repeated call return early, with no second popup. Without a
// holder the rewards stay held in the list.
void ItemVillaProgressBar::openGift() {
    if (!holder_ || gift_.empty()) {
        return;
    }
    auto popup = LayerChestThreeRewards::create();
    holder_->addChild(popup);
    engine::KeyValueStore::instance().batch([&] {
        for (PendingReward& reward : gift_) {
            reward.release();
            popup->addRewardItem(reward.getKind(), reward.getAmount(),
                                 LayerChestThreeRewards::kDefaultTarget);
        }
    });
    gift_.clear();
}

// Asks for the animated refresh, the kind that can collect a milestone, once 1.3 seconds have
// passed.
void ItemVillaProgressBar::refreshLater() {
    std::weak_ptr<engine::Node> weak = self();
    runAfterDelay(
        this,
        [weak] {
            if (auto bar = std::static_pointer_cast<ItemVillaProgressBar>(weak.lock())) {
                bar->refreshView(true);
            }
        },
        kRefreshLaterSeconds);
}

void ItemVillaProgressBar::onButtonTouch(engine::Widget*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    playSound("qx_pol_moment");
    engine::NotificationCenter::getInstance().post("show_villa_view");
}
