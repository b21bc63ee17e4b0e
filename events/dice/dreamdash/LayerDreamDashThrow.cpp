/*
 * Runs one throw from the roll button to the board being free again. rollDice spends a stored die,
 * draws two faces and sets both the steps to walk and the coin flights to wait for. stepPiece then
 * calls itself at the end of each jump and sends coins to the bar, until arrive looks up the tool
 * under the piece and land starts its reward. Coin flights end in onCoinsArrived, which stores the
 * coins and counts the flights down. The flight that brings the count to zero calls finishThrow,
 * so a new flight must be counted before the last one lands.
 */
#include "events/dice/dreamdash/LayerDreamDash.h"

// The board's throw: the dice, the piece's steps, the landing on a tool and the coin flights
// that fill the stage's bar.

// [SECTION] Board: the throw and the steps
// [SECTION] Board: the landing and its flights
// [SECTION] Board: the coin bar and the throw's end

#include "engine/Actions.h"
#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDashInternal.h"
#include "events/dice/dreamdash/LayerDreamDashShop.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>

using namespace dreamdash;

namespace {

// Local position on the board, in the same space as cellPoint, where the step coins end; the
// targets below are in world space instead.
constexpr engine::Vec2 kCoinBarAt{-105.0f, -134.0f};
constexpr engine::Vec2 kDieOneAt{-75.0f, -25.0f};
constexpr engine::Vec2 kDieTwoAt{50.0f, -35.0f};
constexpr float kThrowSeconds = 1.5f;
constexpr float kJumpSeconds = 0.2f;
constexpr float kJumpHeight = 30.0f;
// The faces of the fixed first throw, so the first walk is 2 + 4 = 6 steps long.
constexpr int kFirstFaceA = 2;
constexpr int kFirstFaceB = 4;
// The targets of the landing flights, in world space.
engine::Vec2 dieTarget() {
    // A tall screen lifts this target and the two below by 160, here from 170 to 330.
    return isTallScreen() ? engine::Vec2{600.0f, 330.0f} : engine::Vec2{600.0f, 170.0f};
}

engine::Vec2 prizeTarget() {
    return isTallScreen() ? engine::Vec2{552.0f, 1372.59f} : engine::Vec2{552.0f, 1212.59f};
}

engine::Vec2 itemTarget() {
    return isTallScreen() ? engine::Vec2{50.0f, 1390.0f} : engine::Vec2{50.0f, 1230.0f};
}

} // namespace

// =================================================================================================
// [SECTION] Board: the throw and the steps
// =================================================================================================

void LayerDreamDash::rollDice() {
    // The count from before the throw; the code below works with dice - 1 as what is left.
    const int dice = getDiceCount();
    if (dice <= 0) {
        // No die, no throw: nothing is spent or moved, the shop offers more.
        if (rollButton_ && rollButton_->isVisible()) {
            setDiceButtonsLit(false);
        }
        openShop();
        return;
    }
    setNodeShown(rollButton_, true);
    setNodeShown(noDice_, false);
    // The two draws come first, also for the fixed first throw, so later draws stay aligned.
    faceA = std::rand() % 6 + 1;
    faceB = std::rand() % 6 + 1;
    const bool first = !getStoredBool("firstDashTool", false);
    if (first) {
        faceA = kFirstFaceA;
        faceB = kFirstFaceB;
    }
    // The spent die and the first-throw flag are written in one batch, before anything moves,
    // because both belong to the same throw.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt("dice_count", dice - 1);
        if (first) {
            setStoredBool("firstDashTool", true);
        }
    });
    // Kept for the whole throw, because the stored flag is already true by the time flyBarCoins
    // has to decide about the tutorial.
    isFirstThrow = first;
    // With the last die spent the button goes dark; otherwise it dips to 0.8 and back as an answer
    // to the tap.
    if (dice - 1 == 0) {
        setDiceButtonsLit(false);
    } else if (rollButton_) {
        rollButton_->stopAllActions();
        rollButton_->runAction(engine::Sequence::create(
            engine::TintTo::create(0.0f, 160, 160, 160), engine::ScaleTo::create(0.1f, 0.8f),
            engine::TintTo::create(0.0f, 255, 255, 255), engine::ScaleTo::create(0.1f, 1.0f)));
        pulseDiceLabel();
    }
    redrawCounters();
    setDiceButtonState(3);
    // Faces 2 and 4 give 6 steps, and each step sends one coin flight, so 6 arrivals are awaited
    // from the start. Both counts must be set before the first stepPiece.
    stepsLeft = faceA + faceB;
    pendingCoinFlights = stepsLeft;
    throwDice();
    // The stored cell is clamped to the board's range, so a value outside it cannot be used as a
    // cell index.
    cellIndex = std::clamp(getStoredInt("m_arrowIndex", 0), 0, kDreamDashCells - 1);
    isMoving = true;
    // The walk starts after 1.5 seconds, which leaves time for the dice to be thrown and read.
    runAfterDelay(
        this, [this] { stepPiece(); }, kThrowSeconds);
}

// Shows both dice with the faces already drawn; it decides nothing about the result. The dice stay
// visible longer for a longer walk, since each step takes 0.2 seconds.
void LayerDreamDash::throwDice() {
    const int sum = faceA + faceB;
    // For a sum of 6, m is 4 and the dice stay 1.5 + 0.8 = 2.3 seconds. The walk ends at about 1.5
    // + 6 * 0.2 = 2.7 seconds, so the fade begins roughly two jumps before the end. Sums below 4
    // use m = 1.
    const int m = sum >= 4 ? sum - 2 : 1;
    const float stay = 1.5f + 0.2f * static_cast<float>(m);
    const std::array<int, 2> faces{faceA, faceB};
    const std::array<engine::Vec2, 2> places{kDieOneAt, kDieTwoAt};
    for (std::size_t i = 0; i < dice_.size(); ++i) {
        engine::SkeletonNode* die = dice_[i].get();
        if (!die) {
            continue;
        }
        die->stopAllActions();
        die->setPosition(places[i]);
        // Hidden until its own sequence shows it, as the second die starts 0.04 seconds after the
        // first.
        die->setVisible(false);
        const std::string animation = "dice_throw" + std::to_string(faces[i]);
        auto start =
            engine::CallFunc::create([die, animation] { die->setAnimation(0, animation, false); });
        die->runAction(engine::Sequence::create(
            engine::DelayTime::create(i == 0 ? 0.0f : 0.04f), engine::Show::create(), start,
            engine::FadeIn::create(0.01f), engine::DelayTime::create(stay),
            engine::FadeOut::create(0.8f), engine::Hide::create()));
    }
}

// Walks one cell per call and is called again when the jump ends, so the steps run strictly one
// after another. The call that finds no steps left ends the walk.
void LayerDreamDash::stepPiece() {
    if (stepsLeft <= 0) {
        arrive();
        return;
    }
    --stepsLeft;
    const DreamDashStep step = dreamDashStep(cellIndex);
    // The step yields two cells: landingCell is what arrive compares with the tools, while
    // cellIndex is where the piece stands and where the next step begins.
    landingCell = step.landingCell;
    cellIndex = step.cell;
    // Stored before the jump is shown, so a board closed in mid-jump reopens with the piece on the
    // cell it was heading for.
    setStoredInt("m_arrowIndex", cellIndex);
    // Without a piece there is no jump to wait for, so the remaining steps run at once through
    // direct calls.
    if (!piece_) {
        flyStepCoins();
        stepPiece();
        return;
    }
    piece_->stopAllActions();
    piece_->runAction(engine::Sequence::create(
        engine::JumpTo::create(kJumpSeconds, cellPoint(cellIndex), kJumpHeight, 1),
        engine::CallFunc::create([this] {
            flyStepCoins();
            stepPiece();
        })));
}

// Sends the coins of one step to the bar. The amount is 11 to 19, as the remainder is 0 to 8, and
// it is credited only on arrival.
void LayerDreamDash::flyStepCoins() {
    playSound("qx_bac_wide");
    const int amount = std::rand() % 9 + 11;
    // A flight lasts 1 second but a jump only 0.2, so several labels are in the air together. The
    // cell picks the label: cell index 14 would use label 2.
    engine::Node* coin = stepCoins_[static_cast<std::size_t>(cellIndex % 12)];
    if (!coin) {
        // Without its label the coins still reach the bar.
        auto stand = engine::Node::create();
        // The stand-alone node lives only for this call, which is enough because onCoinsArrived
        // reads the amount straight away.
        stand->setUserData(amount);
        onCoinsArrived(stand.get());
        return;
    }
    coin->stopAllActions();
    if (auto* text = textChild(coin)) {
        text->setString("+" + std::to_string(amount));
    }
    // The amount travels with the node, and onCoinsArrived reads it from there rather than from
    // the text.
    coin->setUserData(amount);
    coin->setScale(0.05f);
    const engine::Vec2 at = cellPoint(cellIndex);
    coin->setPosition(at);
    const engine::Vec2 risen{at.x, at.y + 100.0f};
    coin->runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::Spawn::create(engine::MoveTo::create(0.4f, risen),
                              engine::ScaleTo::create(0.4f, 0.6f)),
        engine::BezierTo::create(0.6f, engine::Vec2{at.x, at.y + 150.0f},
                                 engine::Vec2{kCoinBarAt.x, kCoinBarAt.y + 100.0f}, kCoinBarAt),
        engine::CallFunc::create([this, coin] { onCoinsArrived(coin); }), engine::Hide::create()));
}

// Ends the walk: looks up the tool on the landing cell and hands its kind to land. The last step's
// coins are still flying when an animated walk gets here, so the throw itself is not over yet.
void LayerDreamDash::arrive() {
    if (piece_) {
        placePiece();
    }
    runAfterDelay(
        this, [this] { playProgressBarEffect(); }, 1.0f);
    // Looked up before a timed gift may be placed below, so a gift that appears now does not
    // change what this landing gives.
    const int slot = dreamDashToolSlotAt(toolCells, landingCell);
    const int kind = slot >= 0 ? toolKinds[static_cast<std::size_t>(slot)] : -1;
    showRollHint();
    // The flag limits this to one placing per gift cycle; finishThrow clears it again when a
    // milestone ends the cycle.
    if (!getStoredBool("showGiftTime", false) && getGiftLeftTime() == kGiftCycleSeconds) {
        placeTimedGift();
        setStoredBool("showGiftTime", true);
    }
    if (kind < 0) {
        return;
    }
    playSound("qx_arb_hey");
    land(kind, slot < static_cast<int>(toolNodes.size()) ? toolNodes[static_cast<std::size_t>(slot)]
                                                         : nullptr);
}

// =================================================================================================
// [SECTION] Board: the landing and its flights
// =================================================================================================

void LayerDreamDash::land(int kind, engine::Node* icon) {
    const engine::Vec2 from = icon ? worldOf(icon) : worldOf(piece_);
    switch (dreamDashLandingOf(kind)) {
    case DreamDashLanding::FlyDie:
        flyReward(kind, from, dieTarget());
        runAfterDelay(
            this, [this] { showRollHint(); }, 1.3f);
        break;
    case DreamDashLanding::CoinPrize:
        flyReward(kind, from, prizeTarget());
        runAfterDelay(
            this, [this] { refreshCoinPrize(); }, 1.0f);
        break;
    case DreamDashLanding::CoinsToBar:
        flyBarCoins(kind, icon);
        break;
    case DreamDashLanding::GiftBox:
        showGiftBox();
        break;
    case DreamDashLanding::TimedGift:
        // The flag is cleared before collecting, so the same gift cannot be taken twice, and
        // finishThrow sees that no gift stands on the board.
        if (giftPresent) {
            giftPresent = false;
            setNodeShown(toolNodes[static_cast<std::size_t>(giftSlot)], false);
            collectTimedGift();
        }
        break;
    case DreamDashLanding::FlyItem:
    case DreamDashLanding::FlyCoins:
        flyReward(kind, from, itemTarget());
        break;
    case DreamDashLanding::Nothing:
        break;
    }
}

// Starts the flight for the landing classes that leave the coin bar alone. These flights are not
// counted in pendingCoinFlights, so the throw does not wait for them.
void LayerDreamDash::flyReward(int kind, engine::Vec2 from, engine::Vec2 to) {
    engine::Node* parent = getParent();
    switch (dreamDashLandingOf(kind)) {
    case DreamDashLanding::FlyItem:
        ItemManager::flyItemIcon(GameItem(kind), parent, from, to, 1, 0.6f);
        playSound("qx_fir_offer");
        break;
    case DreamDashLanding::FlyDie:
        ItemManager::flyItemIcon(GameItem::DreamDashDice, parent, from, dieTarget(), 1, 0.6f);
        playSound("qx_fir_offer");
        break;
    case DreamDashLanding::CoinPrize:
        // The prize is the stage's at once; the icon only shows it.
        addGoldStar(dreamDashToolAmount(kind));
        ItemManager::flyItemIcon(GameItem::DreamDashCoinPrize, parent, from, to,
                                 dreamDashToolAmount(kind), 0.6f);
        playSound("qx_fir_offer");
        break;
    case DreamDashLanding::FlyCoins:
        ItemCoins::flyCoins(parent, from, to, dreamDashToolAmount(kind));
        break;
    default:
        break;
    }
}

// Adds to the prize of the current stage, which has its own stored key. A negative stored value
// counts as 0, and the sum is formed in 64 bits and capped at INT_MAX, so it cannot overflow.
void LayerDreamDash::addGoldStar(int amount) {
    const std::string key = numbered("gold_star_", stageIndex);
    const long long prize = static_cast<long long>(std::max(0, getStoredInt(key, 0))) + amount;
    coinPrize = static_cast<int>(std::min<long long>(prize, INT_MAX));
    setStoredInt(key, coinPrize);
}

// =================================================================================================
// [SECTION] Board: the coin bar and the throw's end
// =================================================================================================

void LayerDreamDash::flyBarCoins(int kind, engine::Node* icon) {
    playSound("qx_fir_offer");
    // One more arrival to wait for: a throw of 6 steps that lands here waits for 7. In an animated
    // walk the last step coin has only just started, so the count has not reached zero yet.
    ++pendingCoinFlights;
    engine::Node* parent = getParent();
    const int amount = dreamDashToolAmount(kind);
    auto coin = ItemManager::createItemIcon(GameItem(kind), amount, 0, false);
    // Without a parent or an icon the amount is credited at once, which also takes back the flight
    // counted above.
    if (!parent || !coin) {
        auto stand = engine::Node::create();
        stand->setUserData(amount);
        onCoinsArrived(stand.get());
        return;
    }
    const engine::Vec2 from = icon ? worldOf(icon) : worldOf(piece_);
    coin->setPosition(from);
    coin->setScale(0.5f);
    coin->setUserData(amount);
    coin->setVisible(false);
    parent->addChild(coin, 20);
    // Height of the flight's end, 80 higher on a tall screen.
    const float t = isTallScreen() ? 598.0f : 518.0f;
    const engine::Vec2 risen{from.x, from.y + 120.0f};
    engine::Node* node = coin.get();
    // The coin hangs on the board's parent and can outlive the board, so its callback holds only a
    // weak reference and does nothing once the board is gone.
    std::weak_ptr<engine::Node> self = this->self();
    // The flight takes 0.4 + 0.3 + 0.6 = 1.3 seconds against 1 second for a step coin, so these
    // coins normally arrive last and end the throw.
    coin->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.4f), engine::Show::create(),
        engine::MoveTo::create(0.3f, risen),
        engine::Spawn::create(
            engine::BezierTo::create(0.6f, engine::Vec2{risen.x, risen.y + 300.0f},
                                     engine::Vec2{238.0f, t + 100.0f}, engine::Vec2{238.0f, t}),
            engine::Sequence::create(engine::DelayTime::create(0.4f),
                                     engine::ScaleTo::create(0.2f, 0.1f))),
        engine::CallFunc::create([self, node] {
            if (auto board = std::dynamic_pointer_cast<LayerDreamDash>(self.lock())) {
                board->onCoinsArrived(node);
                board->playProgressBarEffect();
                if (board->isFirstThrow) {
                    board->showTutorial();
                }
            }
        }),
        engine::Hide::create(), engine::RemoveSelf::create()));
}

// The common end of each counted coin flight: stores the coins, moves the bar and counts the
// flight off. It must run exactly once per counted flight, or finishThrow comes too early or not
// at all.
void LayerDreamDash::onCoinsArrived(engine::Node* coin) {
    if (coinBar_) {
        if (engine::Node* frame = coinBar_->getChildByName("frame")) {
            frame->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.06f),
                                                      engine::ScaleTo::create(0.1f, 1.0f)));
        }
    }
    // A null coin adds 0 but still counts as an arrival. The sum is formed in 64 bits and capped,
    // as in addGoldStar.
    const long long sum = static_cast<long long>(std::max(0, getStoredInt("collect_money", 0))) +
                          (coin ? coin->getUserData() : 0);
    const int total = static_cast<int>(std::min<long long>(sum, INT_MAX));
    if (bar_) {
        bar_->setPercent(dreamDashBarPercent(total, stageIndex));
    }
    setStoredInt("collect_money", total);
    --pendingCoinFlights;
    if (pendingCoinFlights > 0) {
        return;
    }
    finishThrow(total);
}

// Frees the board, then checks the stage's milestones against the new total. A reached milestone
// takes precedence over the empty-dice shop, so the two do not open together from here.
void LayerDreamDash::finishThrow(int total) {
    isMoving = false;
    const int reached = dreamDashMilestoneReached(total, stageIndex, milestonesTaken);
    if (reached > 0) {
        milestonesTaken = reached;
        // A milestone ends a timed-gift cycle that stands no more, so a new one can begin.
        auto endCycle = [this] {
            if (!giftPresent) {
                storeEndTime("giftTime_endTime", 0);
                setStoredBool("showGiftTime", false);
                setStoredBool("getGiftTime", false);
            }
        };
        // Before the last milestone the progress is stored and the stage reward shown. At the last
        // one the count returns to 0 and the stage's congratulation is shown instead.
        if (milestonesTaken < kDreamDashMilestones) {
            engine::KeyValueStore::instance().batch([&] {
                setStoredInt("show_reward_times", milestonesTaken);
                endCycle();
                showStageReward();
            });
        } else {
            milestonesTaken = 0;
            engine::KeyValueStore::instance().batch([&] {
                setStoredInt("show_reward_times", 0);
                endCycle();
                showStageCompleteCongratulation();
            });
        }
        return;
    }
    // No dice are left and no milestone was reached, so the shop opens after a short pause.
    if (getDiceCount() <= 0) {
        runAfterDelay(
            this, [this] { openShop(); }, 0.4f);
    }
}

void LayerDreamDash::openShop() {
    addChild(LayerDreamDashShop::create(), 2);
}

void LayerDreamDash::refreshCoinPrize() {
    if (!prizeLabel_) {
        return;
    }
    prizeLabel_->setString(prizeText(coinPrize));
    // A pulse still running is stopped and the scale reset, so quick repeats do not leave the
    // label at an in-between size.
    prizeLabel_->stopAllActions();
    prizeLabel_->setScale(1.0f);
    prizeLabel_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.4f),
                                                    engine::DelayTime::create(0.105f),
                                                    engine::ScaleTo::create(0.15f, 1.0f)));
}
