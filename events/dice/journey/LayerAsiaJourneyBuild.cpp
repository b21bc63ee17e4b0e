/*
 * Runs one building's dice screen, from the die's jump to the finished building's payout. A roll
 * passes through roll, onRollLanded and flyProgressTokens, which stores the result, and then
 * onTokenArrived, whose last call either frees the buttons or starts finish and rewardStep. The
 * views are redrawn from the stored values, so the moment refreshView is called decides when the
 * player sees a change. LayerAsiaJourney::isRunning is the shared guard that makes onButtonTouch
 * ignore touches, and each way out of a roll has to clear it. buildingIndex must be set before the
 * screen is entered, since build copies it once.
 */
#include "events/dice/journey/LayerAsiaJourneyBuild.h"

// [SECTION] Tables
// [SECTION] Opening and redraw
// [SECTION] Roll and tokens
// [SECTION] Finishing

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/journey/AsiaJourneyTaskIcon.h"
#include "events/dice/journey/JourneyEffects.h"
#include "events/dice/journey/JourneyNodes.h"
#include "events/dice/journey/LayerAsiaJourneyBuildHelp.h"
#include "events/dice/journey/NodeAsiaJourneyBuildCountdown.h"
#include "foundation/FlyCredit.h"
#include "foundation/GameStatics.h"
#include "foundation/NodeHelpers.h"
#include "scenes/LayerChestThreeRewards.h"
#include "scenes/LayerGuide.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// =================================================================================================
// [SECTION] Tables
// =================================================================================================

int LayerAsiaJourneyBuild::buildingIndex = 0;

namespace {
// The constant exists for the side effect of its initialiser, which registers the reset; its value
// is never read, hence maybe_unused.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerAsiaJourneyBuild::buildingIndex = 0; });
} // namespace

// The middle item of each row is the dice, and rewardStep relies on that: it sends slot 1 to the
// die on this screen and the other two to the chest's default target. Moving the dice to another
// column means changing that step too.
const std::array<GameItem, 21> LayerAsiaJourneyBuild::rewardItems{
    GameItem::Rocket,  GameItem::JourneyDice, GameItem::Lightning,   // building 0
    GameItem::Shuffle, GameItem::JourneyDice, GameItem::HintTiles,   // 1
    GameItem::Rocket,  GameItem::JourneyDice, GameItem::RocketTiles, // 2
    GameItem::Shuffle, GameItem::JourneyDice, GameItem::BucketTiles, // 3
    GameItem::Rocket,  GameItem::JourneyDice, GameItem::Lightning,   // 4
    GameItem::Shuffle, GameItem::JourneyDice, GameItem::HintTiles,   // 5
    GameItem::Rocket,  GameItem::JourneyDice, GameItem::RocketTiles, // 6
};
// Runs parallel to rewardItems and shares its index. Building 4, slot 1 is index 13 in both
// tables: three dice.
const std::array<int, 21> LayerAsiaJourneyBuild::rewardCounts{
    1, 3, 1, 1, 3, 1, 1, 3, 1, 1, 3, 1, 1, 3, 1, 1, 3, 1, 1, 3, 1,
};

namespace {

constexpr int kLayoutEntry = 3607;
constexpr int kDieFaceTimelineEntry = 3608;
constexpr int kDieAreaTimelineEntry = 3656;
constexpr int kLowerTimelineEntry = 3657;
constexpr int kJourneyEntry = 360;
constexpr int kCloseEntry = 3671;
constexpr int kHelpEntry = 3688;
constexpr int kHelpButtonEntry = 3689;
constexpr int kDieAreaEntry = 3629;
constexpr int kRollEntry = 3673;
constexpr int kDieEntry = 3674;
constexpr int kDieSpriteEntry = 3675;
constexpr int kHighlightEntry = 3630;
constexpr int kDiceCountEntry = 3676;
constexpr int kHintBubbleEntry = 3677;
constexpr int kHintTextEntry = 3678;
constexpr int kLowerEntry = 3679;
constexpr int kLowerHintEntry = 3680;
constexpr int kPlayEntry = 3681;
constexpr int kTicketBarEntry = 3682;
constexpr int kTicketTextEntry = 3683;
constexpr int kTaskIconEntry = 3690;
constexpr int kProgressGroupEntry = 3623;
constexpr int kBarEntry = 3619;
constexpr int kBarTextEntry = 3620;
constexpr int kTargetEntry = 3621;
constexpr int kBurstEntry = 3699;
constexpr int kNameEntry = 3618;
constexpr int kCoinsEntry = 3622;
constexpr int kPictureEntry = 3686;
constexpr int kPicturePanelEntry = 3684;
constexpr int kCountdownEntry = 3624;

constexpr int kDieHintRow = 15;
constexpr int kLowerHintRow = 27;
constexpr int kPlayRow = 34;
constexpr int kFirstNameRow = 46;

constexpr std::uint8_t kDim = 250;
// The main timeline is cut into frame ranges: opening up to 20, a loop over 20..420, the raising
// of the building over 420..570 and closing over 600..620. The raising starts at the frame where
// the loop ends.
constexpr int kOpenEnd = 20;
constexpr int kIdleStart = 20;
constexpr int kIdleEnd = 420;
constexpr int kRaiseEnd = 570;
constexpr int kCloseStart = 600;
constexpr int kCloseEnd = 620;
constexpr int kPanelInEnd = 21;
constexpr int kDieAreaNoDice = 1;
constexpr int kLowerNoDice = 21;
constexpr int kLowerReadyStart = 50;
constexpr int kLowerReady = 70;
constexpr int kRollFaceStart = 20;
constexpr int kRollSuperFaceStart = 60;
constexpr int kRollFaceLength = 18;

constexpr float kTallUp = 80.0f;
constexpr float kTallDown = -160.0f;
constexpr float kHintDelay = 0.7f;
constexpr float kPopSeconds = 0.2f;
constexpr float kGuideDelay = 1.0f / 3.0f;
constexpr float kTokenJumpHeight = 130.0f;
constexpr float kRaiseDelay = 1.0f / 3.0f;
constexpr float kCoinsDelay = 2.1666667f;
constexpr float kRewardDelay = 2.5f;
constexpr float kRedrawDelay = 1.0f / 60.0f;
constexpr float kRemoveAfterRewards = 0.2f;
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGrey{128, 128, 128};

// The last building has a cap of its own, while the bar and the test for finishing use
// kJourneyBuildingFull for all buildings.
int capOf(int building) {
    return building == kJourneyLastBuilding ? kJourneyLastBuildingFull : kJourneyBuildingFull;
}

} // namespace

// The text on screen, the coins held at the roll and the coins popped in finish all take their
// amount from here, so what is shown matches what is paid. Buildings 0..2 pay 10000, later ones
// 11000.
int LayerAsiaJourneyBuild::coinPrize(int building) {
    return building <= 2 ? 10000 : 11000;
}

// =================================================================================================
// [SECTION] Opening and redraw
// =================================================================================================

LayerAsiaJourneyBuild::~LayerAsiaJourneyBuild() {
    // The observer's callback captures this, so it must not outlive the screen. onCleanup removes
    // it as well.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void LayerAsiaJourneyBuild::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        build();
    }
}

void LayerAsiaJourneyBuild::onCleanup() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    // A screen removed while the die or the tokens are moving may never reach the steps that
    // normally clear the guard, so it is released here on every cleanup.
    LayerAsiaJourney::releaseRollGuard();
    PopupBase::onCleanup();
}

// Looks the board up by name among the children of this screen's parent. The result is null when
// the screen is detached or the parent holds no such board, so callers check it.
LayerAsiaJourney* LayerAsiaJourneyBuild::board() const {
    engine::Node* parent = getParent();
    return parent ? dynamic_cast<LayerAsiaJourney*>(
                        parent->getChildByName(getEncString(kJourneyEntry)))
                  : nullptr;
}

void LayerAsiaJourneyBuild::build() {
    // Copied once, so a later change of the static index does not switch an open screen to another
    // building halfway through a roll.
    building_ = buildingIndex;
    playSound(kOpenSound);
    // The screen's layout has no panel: its parts stand on the root.
    openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd, kDim);
    engine::Node* root = getRoot();
    if (!root) {
        return;
    }

    engine::Node* close = tagged(childByEntry(root, kCloseEntry), kCloseTag);
    journeyShiftOnTall(close, kTallUp);
    bindButton(close);
    engine::Node* help = childByEntry(root, kHelpEntry);
    journeyShiftOnTall(help, -kTallUp);
    engine::Node* helpButton = tagged(childByEntry(help, kHelpButtonEntry), kHelpTag);
    // The button sits inside help, so its +160 and help's -80 add up to +80, the same shift the
    // close button gets.
    journeyShiftOnTall(helpButton, -kTallDown);
    bindButton(helpButton);

    dieArea_ = childByEntry(root, kDieAreaEntry);
    journeyShiftOnTall(dieArea_, kTallDown);
    dieAreaTimeline_ = runLayoutTimeline(dieArea_, kDieAreaTimelineEntry);
    dieFaceTimeline_ = runLayoutTimeline(dieArea_, kDieFaceTimelineEntry);
    engine::Node* rollButton = tagged(childByEntry(dieArea_, kRollEntry), kRollTag);
    bindButton(rollButton);
    die_ = childByEntry(rollButton, kDieEntry);
    dieSprite_ = dynamic_cast<engine::Sprite*>(childByEntry(die_, kDieSpriteEntry));
    highlight_ = childByEntry(dieArea_, kHighlightEntry);
    diceCount_ = journeyText(dieArea_, kDiceCountEntry);
    hintBubble_ = childByEntry(dieArea_, kHintBubbleEntry);
    if (hintBubble_) {
        setJourneyRow(journeyText(hintBubble_, kHintTextEntry), kDieHintRow);
        // The bubble starts at scale zero and pops up to full size after 0.7 s, over 0.2 s.
        hintBubble_->setScale(0.0f);
        hintBubble_->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kHintDelay), engine::ScaleTo::create(kPopSeconds, 1.0f)}));
    }
    buildLower(root);

    progressGroup_ = childByEntry(root, kProgressGroupEntry);
    bar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(progressGroup_, kBarEntry));
    barText_ = journeyText(progressGroup_, kBarTextEntry);
    target_ = childByEntry(progressGroup_, kTargetEntry);
    burst_ = childByEntry(progressGroup_, kBurstEntry);
    if (burst_) {
        // Hidden until the last token of a roll lands and journeyBurst is called on it.
        burst_->setVisible(false);
    }
    // The names stand in consecutive rows, so building 3 takes row 49.
    setJourneyRow(journeyText(root, kNameEntry), kFirstNameRow + building_);
    coinsText_ = journeyText(root, kCoinsEntry);
    picture_ = dynamic_cast<engine::Sprite*>(
        childByEntry(childByEntry(root, kPicturePanelEntry), kPictureEntry));
    LayerAsiaJourney::setBuildingPicture(picture_, building_);

    countdown_ = childByEntry(root, kCountdownEntry);
    NodeAsiaJourneyBuildCountdown::create()->bindNode(countdown_, this);

    runAfterDelay(
        this,
        [this] {
            if (auto guide = LayerGuide::instance.lock()) {
                // The guide points at the die when there is something to roll and otherwise at the
                // play button.
                guide->tryShowJourneyGuide5(LayerAsiaJourney::getDice() != 0 ? die_ : play_,
                                            progressGroup_);
            }
            if (engine::Timeline* main = getTimeline()) {
                // The endless loop begins at frame 20, where the opening frames ended.
                main->gotoFrameAndPlay(kIdleStart, kIdleEnd, true);
            }
        },
        kGuideDelay);
    // Has to follow all the lookups above, because it writes into the nodes and timelines they
    // found.
    refreshView();
    engine::NotificationCenter::getInstance().addObserver(this, "aisa_dice_changed",
                                                          [this] { onDiceChanged(); });
}

void LayerAsiaJourneyBuild::buildLower(engine::Node* root) {
    lower_ = childByEntry(root, kLowerEntry);
    journeyShiftOnTall(lower_, kTallDown);
    lowerTimeline_ = runLayoutTimeline(lower_, kLowerTimelineEntry);
    setJourneyRow(journeyText(lower_, kLowerHintEntry), kLowerHintRow, 3);
    play_ = tagged(childByEntry(lower_, kPlayEntry), kPlayTag);
    bindButton(play_);
    setJourneyRow(textChild(play_), kPlayRow);
    ticketBar_ = dynamic_cast<engine::LoadingBar*>(childByEntry(lower_, kTicketBarEntry));
    ticketText_ = journeyText(lower_, kTicketTextEntry);
    engine::Node* taskIcon = childByEntry(lower_, kTaskIconEntry);
    // The icon is inside lower_, which was shifted by -160; this +160 cancels that, so on tall
    // screens the icon does not move down with its panel.
    journeyShiftOnTall(taskIcon, -kTallDown);
    AsiaJourneyTaskIcon::create()->bindNode(taskIcon, this);
}

// Redraws everything from the stored values and puts both panels straight on their resting frames
// without playing them. A stored progress of 45 gives a 75 percent bar, the text 45/60 and a grey
// picture; at 60 the picture turns white.
void LayerAsiaJourneyBuild::refreshView() {
    const int dice = LayerAsiaJourney::getDice();
    setTextFitted(diceCount_, std::to_string(dice));
    LayerAsiaJourney::setDiePicture(dieSprite_, true);
    const int p = LayerAsiaJourney::getBuildingProgress(building_);
    const float percent = static_cast<float>(p) * 100.0f / kJourneyBuildingFull;
    if (bar_) {
        // The bar stops at 100 percent even when the stored progress is above 60; the text beside
        // it prints the stored number as it is.
        bar_->setPercent(std::min(percent, 100.0f));
    }
    setTextFitted(barText_, std::to_string(p) + "/60");
    setTextFitted(coinsText_, CsvTextTable::formatThousands(coinPrize(building_)));
    const engine::Color3B look = percent >= 100.0f ? kWhite : kGrey;
    if (picture_) {
        picture_->setColor(look);
        if (engine::Node* panel = picture_->getParent()) {
            panel->setColor(look);
        }
    }
    const int tickets = std::max(LayerAsiaJourney::getTickets(), 0);
    if (ticketBar_) {
        // The division is done in integers, so 5 tickets give 41 percent. Thirteen would give 108,
        // which is cut to 100, while the text still reads 13/12.
        ticketBar_->setPercent(std::min(100.0f, static_cast<float>(tickets * 100 / 12)));
    }
    setTextFitted(ticketText_, std::to_string(tickets) + "/12");
    // With no dice the panels stand on their no-dice frames, 21 for the lower panel and 1 for the
    // die area; otherwise they stand on 70 and 21.
    journeyStandAt(lowerTimeline_.get(), dice < 1 ? kLowerNoDice : kLowerReady);
    journeyStandAt(dieAreaTimeline_.get(), dice < 1 ? kDieAreaNoDice : kPanelInEnd);
}

// Runs on the dice notification while the screen is open. Unlike refreshView it asks for the
// transition to be played, and it leaves the progress bar alone, so dice arriving during a token
// flight do not reveal the new progress early.
void LayerAsiaJourneyBuild::onDiceChanged() {
    const int dice = LayerAsiaJourney::getDice();
    setTextFitted(diceCount_, std::to_string(dice));
    LayerAsiaJourney::setDiePicture(dieSprite_, true);
    if (dice >= 1) {
        // The ranges end on frames 70 and 21, the ones refreshView uses when dice are left, so
        // both paths leave the panels looking alike. With no dice nothing is played here.
        journeyPlayUnlessAt(lowerTimeline_.get(), kLowerReadyStart, kLowerReady);
        journeyPlayUnlessAt(dieAreaTimeline_.get(), 0, kPanelInEnd);
    }
}

void LayerAsiaJourneyBuild::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // While a roll is running all buttons are ignored, the close button too, so the player cannot
    // leave through it in mid-flight.
    if (type != engine::TouchEventType::Ended || !button || LayerAsiaJourney::isRunning) {
        return;
    }
    switch (button->getTag()) {
    case kCloseTag:
        closePopup(kCloseStart, kCloseEnd);
        break;
    case kHelpTag:
        playSound(kClickSound);
        if (engine::Node* parent = getParent()) {
            parent->addChild(std::make_shared<LayerAsiaJourneyBuildHelp>(), 0,
                             LayerAsiaJourneyBuildHelp::kNodeName);
        }
        break;
    case kRollTag:
        roll();
        break;
    case kPlayTag:
        playSound(kClickSound);
        SceneHome::requestLayer(kLayerLevelStart);
        break;
    default:
        break;
    }
}

// =================================================================================================
// [SECTION] Roll and tokens
// =================================================================================================

void LayerAsiaJourneyBuild::openOutOfDiceShop() {
    if (LayerAsiaJourney* journey = board()) {
        journey->openOutOfDiceShop();
    }
}

// Without dice the tap leads to the shop and no roll starts. Otherwise the die is sent jumping,
// and everything that depends on the face waits for the landing callback.
void LayerAsiaJourneyBuild::roll() {
    if (LayerAsiaJourney::getDice() < 1) {
        LayerAsiaJourney::isRunning = false;
        openOutOfDiceShop();
        return;
    }
    journeyBeginRoll(diceCount_ ? diceCount_->getParent() : nullptr, hintBubble_);
    if (dieFaceTimeline_) {
        // While super dice time is left the face animation uses frames 60..78, otherwise 20..38.
        const int start =
            LayerAsiaJourney::getSuperDiceSecondsLeft() > 0 ? kRollSuperFaceStart : kRollFaceStart;
        dieFaceTimeline_->gotoFrameAndPlay(start, start + kRollFaceLength, false);
    }
    journeyJumpDie(die_, highlight_, [this] { onRollLanded(); });
}

void LayerAsiaJourneyBuild::onRollLanded() {
    const int count = journeyDrawFace();
    // Comes before flyProgressTokens on purpose: the new progress is not stored yet, so the bar
    // keeps its old value while the tokens fly. The last token's refreshView then moves it.
    refreshView();
    flyProgressTokens(count);
    // The task counts the full face, even when the building's cap cuts the progress gained.
    LayerAsiaJourney::addTaskProgress(RollPoints, count);
}

// The roll's whole progress is stored at once, and a roll that finishes the building holds its
// coins and, within the hour after the landing, its three rewards with it: a screen that goes
// while the tokens fly loses nothing. The tokens only show their share.
void LayerAsiaJourneyBuild::flyProgressTokens(int count) {
    // With no tokens there would be no last token to end the roll, so the guard is released at
    // once.
    if (count < 1) {
        LayerAsiaJourney::releaseRollGuard();
        return;
    }
    // For an index outside the known buildings the tokens still fly, but nothing is stored and
    // nothing finishes.
    const bool known = building_ >= 0 && building_ <= kJourneyLastBuilding;
    const int before = known ? LayerAsiaJourney::getBuildingProgress(building_) : 0;
    const int cap = capOf(building_);
    // From 55 a roll of 5 reaches 60, and the last token finds 59, so the building finishes. From
    // 54 the same roll stops at 59, the last token finds 58, and it does not.
    const int after = std::min(before + count, cap);
    // The last token finds the bar one short of full or more.
    finishes_ = known && std::min(before + count - 1, cap) >= kJourneyBuildingFull - 1;
    engine::KeyValueStore::instance().batch([&] {
        if (known) {
            LayerAsiaJourney::setBuildingProgress(building_, after);
        }
        if (!finishes_) {
            return;
        }
        const int coins = coinPrize(building_);
        // The finished building's coins count toward the coin task once more as they are paid.
        LayerAsiaJourney::addTaskProgress(CollectCoins, coins);
        // The hold stays in coins_ until finish pops it, about 2.5 s after the last token. Its
        // credit node becomes a child of this screen.
        coins_ = LayerAsiaJourney::holdCoins(coins);
        addChild(coins_->credit);
        const int left = LayerAsiaJourney::getBuildingRewardSecondsLeft(building_);
        // At least one whole second must be left. The building after the seven rewarded ones has
        // no row in the tables and pays coins alone, which also keeps the index below within the
        // arrays.
        withRewards_ = left >= 1 && building_ < kRewardBuildings;
        for (int j = 0; withRewards_ && j < kRewardsPerBuilding; ++j) {
            // Building 2 with j = 2 gives index 8: one RocketTiles.
            const auto at = static_cast<std::size_t>(kRewardsPerBuilding * building_ + j);
            rewards_[static_cast<std::size_t>(j)] =
                PendingReward::hold(this, rewardItems[at], rewardCounts[at]);
        }
    });

    // The tokens are flown on this node, so both ends are converted into its own coordinates.
    const engine::Vec2 from = convertToNodeSpace(journeyWorldOf(die_));
    const engine::Vec2 to = convertToNodeSpace(journeyWorldOf(target_ ? target_ : bar_));
    const float step = journeyTokenStep(count);
    for (int k = 0; k < count; ++k) {
        // Exactly one token carries the flag, and its arrival ends the roll. With a count of 1 the
        // first token is also the last.
        const bool last = k == count - 1;
        journeyFlyToken(this, from, to, k, step, kTokenJumpHeight,
                        [this, last] { onTokenArrived(last); });
    }
}

void LayerAsiaJourneyBuild::onTokenArrived(bool last) {
    playSound("qx_los_white");
    journeyPulse(target_);
    // Each token makes its sound and pulse; the rest is done once per roll.
    if (!last) {
        return;
    }
    if (auto guide = LayerGuide::instance.lock()) {
        guide->tryShowJourneyGuide6(countdown_, coinsText_);
    }
    journeyBurst(burst_);
    journeySetHomeTouchable(true);
    // A finishing roll keeps isRunning set until rewardStep, so no new roll can begin while the
    // building is being raised. finish also blocks the home scene again, which was opened just
    // above.
    if (finishes_) {
        finish();
    } else {
        if (LayerAsiaJourney::getDice() == 0) {
            openOutOfDiceShop();
        }
        LayerAsiaJourney::isRunning = false;
    }
    // The bar and its text now catch up with the progress stored when the die landed.
    refreshView();
}

// =================================================================================================
// [SECTION] Finishing
// =================================================================================================

void LayerAsiaJourneyBuild::finish() {
    // Three nested delays pace the show: the raising starts after 1/3 s, the coins pop about 2.2 s
    // later and rewardStep follows after another 2.5 s, 5 s in all. Nothing is won here; coins and
    // rewards were held at the roll.
    playSound("qx_reg_arm");
    journeySetHomeTouchable(false);
    engine::Timeline* main = getTimeline();
    // Leaves the endless loop and stands on its last frame, from which the raising plays on.
    journeyStandAt(main, kIdleEnd);
    runAfterDelay(
        this,
        [this, main] {
            playSound("qx_rus_scroll");
            if (main) {
                main->gotoFrameAndPlay(kIdleEnd, kRaiseEnd, false);
            }
            runAfterDelay(
                this,
                [this] {
                    if (coins_) {
                        LayerAsiaJourney::popHeldCoins(coinsText_, coinPrize(building_), *coins_);
                    }
                    runAfterDelay(
                        this, [this] { rewardStep(); }, kRewardDelay);
                },
                kCoinsDelay);
        },
        kRaiseDelay);
}

// Ends the finishing show: it frees the home scene and the buttons, then either returns to the
// board or hands the three rewards to the chest popup. Both ways remove this screen.
void LayerAsiaJourneyBuild::rewardStep() {
    journeySetHomeTouchable(true);
    LayerAsiaJourney::isRunning = false;
    engine::Node* parent = getParent();
    if (!withRewards_ || !parent) {
        runAfterDelay(
            this,
            [this] {
                // The board is redrawn before this screen goes, because board() finds it through
                // this screen's parent.
                if (LayerAsiaJourney* journey = board()) {
                    journey->refreshView();
                    journey->refreshRollPanel();
                }
                removeFromParent();
            },
            kRedrawDelay);
        return;
    }
    auto chest = LayerChestThreeRewards::create();
    if (!chest) {
        return;
    }
    // The held rewards go over to the chest's own holds in one write.
    engine::KeyValueStore::instance().batch([&] {
        for (int j = 0; j < kRewardsPerBuilding; ++j) {
            PendingReward& reward = rewards_[static_cast<std::size_t>(j)];
            const engine::Vec2 target =
                j == 1 ? journeyWorldOf(die_) : LayerChestThreeRewards::kDefaultTarget;
            // Kind and amount are read from the hold before it is released, and both steps sit in
            // the same batch, so each reward passes from one holder to the other.
            chest->addRewardItem(reward.getKind(), reward.getAmount(), target);
            reward.release();
        }
    });
    // Added to the parent and not to this screen, which removes itself 0.2 s later and would take
    // the chest along.
    parent->addChild(chest);
    runAfterDelay(
        this, [this] { removeFromParent(); }, kRemoveAfterRewards);
}
