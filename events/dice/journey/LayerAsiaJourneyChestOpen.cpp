/*
 * Draws a prize when the chest popup is built, stores it straight away and then shows it
 * travelling to its place. Normally a timer runs showPrize and the popup removes itself. When the
 * balloon is drawn at guide step 0, the animation stops halfway and the claim button has to be
 * tapped before startRide. The balloon stores no item: its effect is the ride on the board, which
 * is looked up beside this popup.
 */
#include "events/dice/journey/LayerAsiaJourneyChestOpen.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Timeline.h"
#include "events/dice/journey/JourneyNodes.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/ItemCoins.h"
#include "foundation/NodeHelpers.h"
#include "scenes/LayerGuide.h"
#include "scenes/SceneHome.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr int kLayoutEntry = 3611;
constexpr int kHolderEntry = 3633;
constexpr int kClaimEntry = 3719;
constexpr int kJourneyEntry = 360;
constexpr std::uint8_t kDim = 250;
constexpr float kIconScale = 1.3f;
constexpr float kFlyScale = 0.8f;
constexpr int kGuidedEnd = 100;
constexpr int kOpenedEnd = 150;
constexpr float kGuideDelay = 1.6666666f;
constexpr float kRideDelay = 0.48333332f;
constexpr float kPrizeDelay = 1.9833333f;
constexpr float kRemoveAfterPrize = 0.51666665f;
constexpr float kBankDelay = 0.8f;
constexpr float kShowFlySeconds = 0.5f;
constexpr engine::Vec2 kCoinTargetOffset{15.0f, -45.0f};

bool isBankPrize(GameItem kind) {
    return kind == GameItem::JourneyCoinBank;
}

} // namespace

// A prize is known by its position here, and kBalloonEntry and kDiceEntry are compared with that
// position, so reordering the list means changing them too.
const std::array<GameItem, LayerAsiaJourneyChestOpen::kPrizeCount>
    LayerAsiaJourneyChestOpen::rewardItems{
        GameItem::Lightning,       GameItem::BucketTiles,     GameItem::JourneyDice,
        GameItem::Shuffle,         GameItem::JourneyCoinBank, GameItem::JourneyChestPrize,
        GameItem::JourneyCoinBank, GameItem::RocketTiles,     GameItem::JourneyCoinBank};
// Amounts by the same index as rewardItems. For the coin bank entries the amount is coins: 2000,
// 3000 and 5000.
const std::array<int, LayerAsiaJourneyChestOpen::kPrizeCount>
    LayerAsiaJourneyChestOpen::rewardItemCount{2, 2, 2, 1, 2000, 1, 3000, 2, 5000};

// The first roll picks among all prizes; 22 gives entry 4, the bank's 2000. A balloon with a reach
// from 0 up to just below kBalloonMinReach is replaced by one of the first kRedrawCount entries. A
// negative reach means it is unknown, and the balloon then stands. Taking abs after the remainder
// keeps the index in range for negative rolls too.
int LayerAsiaJourneyChestOpen::drawPrize(int firstRoll, int secondRoll, int reach) {
    const int e = std::abs(firstRoll % kPrizeCount);
    if (e == kBalloonEntry && reach >= 0 && reach < kBalloonMinReach) {
        return std::abs(secondRoll % kRedrawCount);
    }
    return e;
}

LayerAsiaJourney* LayerAsiaJourneyChestOpen::board() const {
    engine::Node* parent = getParent();
    return parent ? dynamic_cast<LayerAsiaJourney*>(
                        parent->getChildByName(getEncString(kJourneyEntry)))
                  : nullptr;
}

void LayerAsiaJourneyChestOpen::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        build();
    }
}

// The prize is the player's from the draw: stored with the chest task's count, so a board or
// popup that goes before the prize step loses nothing.
void LayerAsiaJourneyChestOpen::holdPrize() {
    // Bank coins go directly into the stored bank, other items into held_ until their icon flies,
    // and JourneyChestPrize stores nothing beyond the task count.
    const GameItem kind = rewardItems[static_cast<std::size_t>(prize_)];
    const int amount = rewardItemCount[static_cast<std::size_t>(prize_)];
    engine::KeyValueStore::instance().batch([&] {
        LayerAsiaJourney::addTaskProgress(OpenChests, 1);
        if (isBankPrize(kind)) {
            // Added in long long and capped at INT_MAX, so a nearly full bank cannot wrap to a
            // negative value.
            const long long bank = static_cast<long long>(LayerAsiaJourney::getCoinBank()) + amount;
            LayerAsiaJourney::setCoinBank(static_cast<int>(std::min<long long>(bank, INT_MAX)));
        } else if (kind != GameItem::JourneyChestPrize) {
            held_ = PendingReward::hold(this, kind, amount);
        }
    });
}

void LayerAsiaJourneyChestOpen::build() {
    LayerAsiaJourney* journey = board();
    // Without a board the reach is -1, which drawPrize takes as unknown.
    const int reach = journey ? journey->getBalloonReach() : -1;
    const int first = std::rand();
    // The second draw is made only when the balloon must be redrawn.
    const bool redraw =
        first % kPrizeCount == kBalloonEntry && reach >= 0 && reach < kBalloonMinReach;
    prize_ = drawPrize(first, redraw ? std::rand() : 0, reach);
    // Needs prize_ and comes before any display, so the prize is stored even if nothing of the
    // popup is seen.
    holdPrize();
    playSound("qx_hie_tape");
    // In the guided case the opening stops at frame 100; the claim tap later plays 100..150.
    const bool guided = prize_ == kBalloonEntry && LayerAsiaJourney::getGuideStep() == 0;
    engine::Node* panel =
        openDimmedPanel(getEncString(kLayoutEntry), guided ? kGuidedEnd : kOpenedEnd, kDim);
    holder_ = childByEntry(panel, kHolderEntry);
    auto icon =
        ItemManager::createItemIcon(rewardItems[static_cast<std::size_t>(prize_)],
                                    rewardItemCount[static_cast<std::size_t>(prize_)], 0, true);
    if (icon && holder_) {
        icon->setScale(kIconScale);
        holder_->addChild(icon);
        icon_ = icon.get();
    }
    claim_ = tagged(childByEntry(panel, kClaimEntry), 0);
    bindButton(claim_);
    if (auto* claim = dynamic_cast<engine::Widget*>(claim_)) {
        // Stays disabled on the timed path. In the guided case it is enabled together with the
        // guide, after about 1.7 s.
        claim->setEnabled(false);
    }
    if (guided) {
        runAfterDelay(
            this,
            [this] {
                if (auto guide = LayerGuide::instance.lock()) {
                    guide->tryShowJourneyBalloonGuide(icon_);
                }
                playSound("qx_bou_homework");
                if (auto* claim = dynamic_cast<engine::Widget*>(claim_)) {
                    claim->setEnabled(true);
                }
            },
            kGuideDelay);
        return;
    }
    // The prize shows after about 2 s and the popup goes about 0.5 s later, 2.5 s in all.
    runAfterDelay(
        this, [this] { showPrize(); }, kPrizeDelay);
}

// Used by the guided path; the timed path starts its ride in showPrize. The popup's own icon is
// hidden as the board takes over from the same spot.
void LayerAsiaJourneyChestOpen::startRide() {
    if (holder_) {
        holder_->setVisible(false);
    }
    if (LayerAsiaJourney* journey = board()) {
        journey->rideBalloon(journeyWorldOf(holder_));
    }
}

void LayerAsiaJourneyChestOpen::showPrize() {
    playSound("qx_bou_homework");
    const engine::Vec2 from = journeyWorldOf(holder_);
    if (holder_) {
        holder_->setVisible(false);
    }
    const GameItem kind = rewardItems[static_cast<std::size_t>(prize_)];
    // The coin counter's spot is the default target. Bank coins go to the board's bank icon and
    // dice to the board's die, when there is a board.
    engine::Vec2 to = ItemCoins::endPos + kCoinTargetOffset;
    LayerAsiaJourney* journey = board();
    if (journey && isBankPrize(kind)) {
        to = journeyWorldOf(journey->getBankIcon());
        // On the board, so that the popup's going does not cut the bank's pulse.
        runAfterDelay(
            journey, [journey] { journey->showBankPulse(); }, kBankDelay);
    } else if (journey && prize_ == kDiceEntry) {
        to = journeyWorldOf(journey->getDie());
    }
    if (prize_ == kBalloonEntry) {
        if (journey) {
            journey->rideBalloon(from);
        }
    } else {
        // The flying icon hangs on the home scene, or on the parent without one, so removing this
        // popup does not take it away.
        engine::Node* flyParent = SceneHome::instance.lock().get();
        if (!flyParent) {
            flyParent = getParent();
        }
        if (isBankPrize(kind)) {
            // Already in the bank: the flight only shows it.
            if (auto icon = flyParent ? ItemManager::createItemIcon(kind, 0, 0, true) : nullptr) {
                icon->setPosition(from);
                icon->setScale(kFlyScale);
                flyParent->addChild(icon);
                icon->runAction(engine::Sequence::create(
                    {engine::MoveTo::create(kShowFlySeconds, to), engine::RemoveSelf::create()}));
            }
        } else {
            // This branch gets the kinds that holdPrize put into held_.
            held_.flyIconTo(flyParent, from, to, kFlyScale);
        }
        playSound("qx_fir_offer");
    }
    runAfterDelay(
        this, [this] { removeFromParent(); }, kRemoveAfterPrize);
}

void LayerAsiaJourneyChestOpen::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // A tap counts for the balloon alone; other prizes are shown by the timer.
    if (type != engine::TouchEventType::Ended || !button || prize_ != kBalloonEntry) {
        return;
    }
    // Taken once: the ride cannot start twice.
    button->setEnabled(false);
    // Plays the second half of the opening. The ride starts about 0.48 s after the tap and the
    // popup goes 0.52 s after that, one second in all.
    playFrames(kGuidedEnd, kOpenedEnd);
    runAfterDelay(
        this,
        [this] {
            startRide();
            runAfterDelay(
                this, [this] { removeFromParent(); }, kRemoveAfterPrize);
        },
        kRideDelay);
}
