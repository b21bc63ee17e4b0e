/*
 * Turns touches on the board's buttons into actions and runs the motion around them. Ended touches
 * pass one gate in onButtonTouch(), which also holds them back while the piece moves or a popup is
 * open, and then branch by button tag. The roll branch records guide progress in the store under
 * "showDiceGuideTimes" and "showDreamDashGuide", and showRollHint() reads both to choose which
 * hints appear. setDiceButtonsLit() swaps the roll button with the out-of-dice panel. Many of the
 * animations can be started again midway, so they first stop the node's running actions and put it
 * back to a known pose.
 */
#include "events/dice/dreamdash/LayerDreamDash.h"

// The board's controls: its buttons and tick, the dice buttons and icon, the roll hints and
// tutorial, the airplane and the effects.

// [SECTION] Board: buttons and tick
// [SECTION] Board: controls and effects

#include "engine/Actions.h"
#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDashHelp.h"
#include "events/dice/dreamdash/LayerDreamDashInternal.h"
#include "foundation/ActivityManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <string>

using namespace dreamdash;

namespace {

// One number serves twice: it selects the layout's name through getEncString() and the timeline
// run on that layout.
constexpr int kHighlightEntry = 2806;
constexpr int kCloseEnd = 360;
constexpr float kCloseDelay = 0.417f;
// The below and raised points are the hidden end and the overshoot of the panel's slide; its
// resting place is kNoDiceAt. The roll button's pair further down works the same way around
// kRollButtonAt.
constexpr engine::Vec2 kNoDiceBelow{195.05f, -797.35f};
constexpr engine::Vec2 kNoDiceRaised{195.05f, -437.35f};
constexpr engine::Vec2 kRollButtonBelow{253.7f, -905.0f};
constexpr engine::Vec2 kRollButtonRaised{253.7f, -555.0f};
// Compared with ">" against the stored count of roll taps, so the hint bubble can still appear at
// counts 0, 1 and 2 and stops from the third tap on.
constexpr int kRollHintThrows = 2;
// The wobble of the dice icon.
std::shared_ptr<engine::FiniteTimeAction> wobble() {
    // The turns are relative and add up to zero (-15 + 30 - 28 + 26 - 23 + 10), so the icon ends
    // at the angle it started from after 0.83 s. Changing one angle needs a matching change in
    // another, or each wobble leaves the icon tilted.
    return engine::Sequence::create(
        engine::RotateBy::create(0.1f, -15.0f), engine::RotateBy::create(0.2f, 30.0f),
        engine::RotateBy::create(0.18f, -28.0f), engine::RotateBy::create(0.16f, 26.0f),
        engine::RotateBy::create(0.13f, -23.0f), engine::RotateBy::create(0.06f, 10.0f));
}

std::shared_ptr<engine::FiniteTimeAction> bob() {
    // Rises and sinks by the same 15 units over 2.4 s. The last scale, 0.88, is the resting scale
    // set in setDiceButtonState(), so bobs can follow one another without a jump.
    return engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(1.2f, engine::Vec2{0.0f, 15.0f}),
                              engine::ScaleTo::create(1.2f, 0.95f)),
        engine::Spawn::create(engine::MoveBy::create(1.2f, engine::Vec2{0.0f, -15.0f}),
                              engine::ScaleTo::create(1.2f, 0.88f)));
}

} // namespace

// =================================================================================================
// [SECTION] Board: buttons and tick
// =================================================================================================

void LayerDreamDash::onTick(float) {
    // The end time is read from the store once and then kept in the static member; -1 means not
    // read yet.
    if (endTime == -1) {
        endTime = readStoredEndTime("dream_endTime");
    }
    // Widened to 64 bits before the subtraction so that the difference cannot overflow an int.
    const long long left = static_cast<long long>(endTime) - nowSeconds();
    // Only 1 to 432000 seconds are shown as they are. A run that is over, or an end time further
    // away than a whole run (432001 or more), shows as zero.
    setTextFitted(countdown_,
                  formatCountdown(left > 0 && left < kRunLength + 1 ? static_cast<int>(left) : 0));
    // This return comes before getGiftLeftTime() because that call can start a new gift cycle, not
    // just read one.
    if (!giftPresent) {
        return;
    }
    int giftLeft = getGiftLeftTime();
    // A negative answer means the cycle is over: the gift leaves its slot, and the label gets a
    // last zero instead of -1. Later ticks stop at the check above until a gift is placed again.
    if (giftLeft < 0) {
        giftPresent = false;
        setNodeShown(toolNodes[static_cast<std::size_t>(giftSlot)], false);
        giftLeft = 0;
    }
    setTextFitted(giftText_, formatHms(giftLeft));
}

void LayerDreamDash::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    // While isMoving is set no button answers, not even close, so a throw cannot be interrupted or
    // doubled from here.
    if (type != engine::TouchEventType::Ended || !button || isMoving) {
        return;
    }
    // The popups over the board take its touches until they go.
    const bool overBoard = getStageReward() || getCongratulation() || getGiftPopup();
    const int tag = button->getTag();
    // With a popup open, only the claim and collect tags get through; closing the board, rolling
    // and the tutorial's close button all wait. The popups are held by weak pointers, so the block
    // ends by itself once the popup's node is destroyed.
    if (overBoard && tag != kClaimRewardTag && tag != kCollectTag && tag != kClaimGiftTag) {
        return;
    }
    switch (button->getTag()) {
    case kCloseTag:
        playSound(kClickSound);
        close();
        break;
    case kShopTag:
        playSound(kClickSound);
        openShop();
        break;
    case kRollTag:
        // Counted before rollDice(), so a tap that finds no dice counts as well.
        setStoredInt("showDiceGuideTimes", getStoredInt("showDiceGuideTimes", 0) + 1);
        setNodeShown(firstRollHint_, false);
        setNodeShown(finger_.get(), false);
        setNodeShown(rollPrompt_, true);
        // The first roll tap ever ends the guide. The flag is stored before the throw starts, so a
        // later showRollHint() no longer brings up the finger.
        if (!getStoredBool("showDreamDashGuide", false)) {
            playFrames(100, 160);
            setStoredBool("showDreamDashGuide", true);
        }
        playSound("qx_dro_today");
        rollDice();
        break;
    case kPlayTag:
        playSound(kClickSound);
        SceneHome::requestLayer(kLayerLevelStart);
        break;
    case kHelpTag:
        playSound(kClickSound);
        // Help is added to the board's parent, as a sibling rather than a child, so it needs the
        // board to be on stage.
        if (engine::Node* parent = getParent()) {
            parent->addChild(LayerDreamDashHelp::create(), 2);
        }
        break;
    case kClaimRewardTag:
        claimStageReward(button);
        break;
    case kCollectTag:
        playSound("qx_arb_hey");
        collectStageCoins(button);
        break;
    case kClaimGiftTag:
        playSound("qx_arb_hey");
        claimGift(button);
        break;
    case kTutorialCloseTag:
        closeTutorial();
        break;
    default:
        break;
    }
}

// =================================================================================================
// [SECTION] Board: controls and effects
// =================================================================================================

std::shared_ptr<engine::Node> LayerDreamDash::openBoardPopup(int entry, int openEnd, int z) {
    // Returns null when the layout does not load, so callers must check before they look for
    // children. On success the popup is owned by the node tree. popupTimeline_ keeps just the
    // latest popup's timeline; opening another replaces it.
    std::shared_ptr<engine::Node> popup = engine::loadLayout(getEncString(entry));
    if (!popup) {
        return nullptr;
    }
    addChild(popup, z);
    addDimLayer(popup->getChildByName("bg"));
    popupTimeline_ = runOwnTimeline(popup.get(), entry, 0, openEnd);
    return popup;
}

void LayerDreamDash::applyLanguage() {
    // Before the board is built there are no labels to fill, so an early call does nothing.
    if (!board_) {
        return;
    }
    setTextById(board_->getChildByName<engine::Text>("board_label"), 566);
    setTextById(textChild(shopButton_), 550);
    setTextById(textChild(rollButton_), 300);
    if (noDice_) {
        setTextByIdLines(noDice_->getChildByName<engine::Text>("message"), 301, 3);
        setTextById(textChild(noDice_->getChildByName("btn_play")), 302);
    }
    setTextByIdLines(textChild(firstRollHint_), 551, 2);
    if (tutorial_) {
        setTextByIdLines(tutorial_->getChildByName<engine::Text>("Text"), 552, 3);
    }
    if (airplane_) {
        setTextById(airplane_->getChildByName<engine::Text>("banner"), 568);
    }
}

void LayerDreamDash::close() {
    playSound(kPopupSound);
    SceneHome::requestLayer(kLayerDreamDashLevel);
    closePopup(kCloseStart, kCloseEnd, false, kCloseDelay);
}

void LayerDreamDash::onDiceAdded() {
    redrawCounters();
    // With the roll button hidden, the out-of-dice panel is swapped for it once there is at least
    // one die, and that slide takes the place of the label pulse. At zero dice only the counters
    // change.
    if (rollButton_ && !rollButton_->isVisible()) {
        if (getDiceCount() >= 1) {
            setDiceButtonsLit(true);
        }
        return;
    }
    pulseDiceLabel();
}

void LayerDreamDash::pulseDiceLabel() {
    if (engine::Node* holder = diceLabel_ ? diceLabel_->getParent() : nullptr) {
        // Stopping the old pulse and returning to the resting scale of 1.5 keeps quick repeated
        // additions from leaving the label at an in-between size.
        holder->stopAllActions();
        holder->setScale(1.5f);
        holder->runAction(engine::Sequence::create(engine::ScaleTo::create(0.18f, 2.3f),
                                                   engine::DelayTime::create(0.02f),
                                                   engine::ScaleTo::create(0.18f, 1.5f)));
    }
    if (rollButton_) {
        addParticleEffect(rollButton_, "leave/ub_par_flight.plist", {218.4f, 62.81f}, {0.5f, 0.5f},
                          1.7f);
        addParticleEffect(rollButton_, "leave/ub_und_should.plist", {218.4f, 62.81f}, {0.5f, 0.5f},
                          1.2f);
    }
    // New dice also dismiss a showing hint bubble: it swells to 1.22, shrinks to 0.1 and is then
    // hidden.
    if (hintBubble_ && rollButton_ && rollButton_->isVisible() && hintBubble_->isVisible()) {
        hintBubble_->stopAllActions();
        hintBubble_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.18f, 1.22f),
                                                        engine::ScaleTo::create(0.2f, 0.1f),
                                                        engine::Hide::create()));
    }
}

void LayerDreamDash::setDiceButtonsLit(bool lit) {
    // A slide needs both nodes. If either is missing, the one present is just shown or hidden.
    if (!rollButton_ || !noDice_) {
        setNodeShown(rollButton_, lit);
        setNodeShown(noDice_, !lit);
        return;
    }
    // Both directions end in a Hide on one of the nodes, so a slide still running must be stopped
    // first; otherwise its Hide could fire later on the node that has just been brought in.
    rollButton_->stopAllActions();
    noDice_->stopAllActions();
    if (!lit) {
        noDice_->setPosition(tallAware(kNoDiceBelow));
        // The panel waits 0.2 s, rises past its place in 0.2 s and settles in 0.15 s. It arrives
        // at 0.55 s, just as the roll button finishes leaving.
        noDice_->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.2f), engine::Show::create(),
                                     engine::MoveTo::create(0.2f, tallAware(kNoDiceRaised)),
                                     engine::MoveTo::create(0.15f, tallAware(kNoDiceAt))));
        engine::Node* bubble = hintBubble_;
        engine::Node* button = rollButton_;
        const engine::Vec2 at = button->getPosition();
        // A press in and out, a hop of 50 units, then a drop to 250 below the starting height. The
        // tints last zero seconds, so they switch the colour at once between the scale steps.
        rollButton_->runAction(engine::Sequence::create(
            engine::TintTo::create(0.0f, 160, 160, 160), engine::ScaleTo::create(0.1f, 0.8f),
            engine::TintTo::create(0.0f, 255, 255, 255), engine::ScaleTo::create(0.1f, 1.0f),
            engine::Spawn::create(engine::MoveTo::create(0.2f, engine::Vec2{at.x, at.y + 50.0f}),
                                  engine::ScaleTo::create(0.2f, 1.1f)),
            engine::CallFunc::create([bubble, button] {
                if (bubble && button->isVisible()) {
                    bubble->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.1f),
                                                               engine::Hide::create()));
                }
            }),
            engine::MoveTo::create(0.15f, engine::Vec2{at.x, at.y - 250.0f}),
            engine::Hide::create()));
        // The panel shows from the moment the last die goes: a second roll meets no button.
        rollButton_->setVisible(true);
        // The button stays visible during its 0.55 s exit, so it is disabled here at once; being
        // hidden at the end would come too late to stop a second tap.
        if (auto* roll = dynamic_cast<engine::Widget*>(rollButton_)) {
            roll->setEnabled(false);
        }
        return;
    }
    noDice_->setPosition(tallAware(kNoDiceAt));
    noDice_->setVisible(true);
    noDice_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::MoveTo::create(0.2f, tallAware(kNoDiceRaised)),
        engine::MoveTo::create(0.25f, tallAware(kNoDiceBelow)), engine::Hide::create()));
    // The exit animation may have been stopped while the button was grey, shrunk or off its place,
    // so colour, scale and position are all set again before it slides in. It must also be enabled
    // again, since the exit disabled it.
    rollButton_->setColor({255, 255, 255});
    rollButton_->setScale(1.0f);
    rollButton_->setPosition(tallAware(kRollButtonBelow));
    rollButton_->setVisible(true);
    if (auto* roll = dynamic_cast<engine::Widget*>(rollButton_)) {
        roll->setEnabled(true);
    }
    rollButton_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::MoveTo::create(0.2f, tallAware(kRollButtonRaised)),
        engine::MoveTo::create(0.25f, tallAware(kRollButtonAt))));
}

void LayerDreamDash::setDiceButtonState(int state) {
    if (!diceIcon_) {
        return;
    }
    // The bob and wobble move the icon by relative amounts, so one cut off midway would leave it
    // displaced. Each state therefore starts from the same scale, position and angle.
    diceIcon_->stopAllActions();
    diceIcon_->setScale(0.88f);
    diceIcon_->setPosition({128.0f, 50.0f});
    diceIcon_->setRotation(0.0f);
    // The callback holds the board weakly and does nothing if the board is gone when the sequence
    // ends.
    std::weak_ptr<engine::Node> self = this->self();
    // Must stay the last step of a sequence: it enters the next state, which stops all the icon's
    // actions, including the sequence that called it.
    auto then = [self](int next) {
        return engine::CallFunc::create([self, next] {
            if (auto board = std::dynamic_pointer_cast<LayerDreamDash>(self.lock())) {
                board->setDiceButtonState(next);
            }
        });
    };
    // State 1 leads to 2, and 2 repeats itself about every 5.6 s (two bobs of 2.4 s and a wobble
    // of 0.83 s). A throw goes 3, 4 and back to 2. Any other number leaves the icon still in its
    // resting pose.
    switch (state) {
    case 1:
        diceIcon_->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.6f), bob(), wobble(), then(2)));
        break;
    case 2:
        diceIcon_->runAction(engine::Sequence::create(bob(), bob(), wobble(), then(2)));
        break;
    case 3:
        diceIcon_->runAction(engine::Sequence::create(wobble(), then(4)));
        break;
    case 4:
        diceIcon_->runAction(engine::Sequence::create(bob(), wobble(), then(2)));
        break;
    default:
        break;
    }
}

// Starts from the plain prompt, then brings up the bubble after a delay if the player has rolled
// few times. The finger and first-roll hint are switched on inside the bubble's sequence, so
// without a bubble, or past the tap limit, they stay hidden.
void LayerDreamDash::showRollHint() {
    setNodeShown(firstRollHint_, false);
    setNodeShown(finger_.get(), false);
    setNodeShown(rollPrompt_, true);
    if (!hintBubble_) {
        return;
    }
    hintBubble_->stopAllActions();
    hintBubble_->setVisible(false);
    if (getStoredInt("showDiceGuideTimes", 0) > kRollHintThrows || !rollButton_ ||
        !rollButton_->isVisible()) {
        return;
    }
    hintBubble_->setScale(0.01f);
    hintBubble_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.917f), engine::CallFunc::create([this] {
            // The guide flag is read after the 0.917 s wait rather than before it, so a roll
            // tapped meanwhile keeps the finger from appearing.
            if (!getStoredBool("showDreamDashGuide", false)) {
                setNodeShown(finger_.get(), true);
                setNodeShown(firstRollHint_, true);
                setNodeShown(rollPrompt_, false);
            }
        }),
        engine::Show::create(), engine::ScaleTo::create(0.2f, 1.0f)));
}

void LayerDreamDash::showTutorial() {
    // Cleared before the null check, so the first throw is used up even when the layout has no
    // tutorial.
    isFirstThrow = false;
    if (!tutorial_) {
        return;
    }
    playFrames(32, 70);
    tutorial_->stopAllActions();
    tutorial_->setVisible(true);
    engine::Timeline* timeline = getTimeline();
    engine::Node* tutorial = tutorial_;
    // Left alone, the tutorial closes itself: at 5.83 s the closing frames 83 to 92 start, and
    // 0.17 s later, at 6 s, the node is hidden. The button timings below add up to the same 6 s.
    tutorial_->runAction(engine::Sequence::create(
        engine::DelayTime::create(5.83f), engine::CallFunc::create([timeline] {
            if (timeline) {
                timeline->gotoFrameAndPlay(83, 92, false);
            }
        }),
        engine::DelayTime::create(0.17f), engine::Hide::create()));
    if (isTallScreen()) {
        if (engine::Node* tall = tutorial->getChildByName("btn_tutorial_close_tall")) {
            tall->setVisible(true);
            tall->runAction(
                engine::Sequence::create(engine::DelayTime::create(6.0f), engine::Hide::create()));
        }
        return;
    }
    if (auto* normal = tutorial->getChildByName<engine::Widget>("btn_tutorial_close")) {
        normal->setVisible(true);
        // The close button shows at once but takes touches only after 1 s, so a tap left over from
        // the throw does not dismiss the tutorial unread.
        normal->setEnabled(false);
        normal->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.0f),
            engine::CallFunc::create([normal] { normal->setEnabled(true); }),
            engine::DelayTime::create(5.0f), engine::Hide::create()));
    }
}

void LayerDreamDash::closeTutorial() {
    if (!tutorial_) {
        return;
    }
    if (auto* normal = tutorial_->getChildByName<engine::Widget>("btn_tutorial_close")) {
        normal->stopAllActions();
        normal->setEnabled(false);
        normal->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.17f), engine::Hide::create()));
    }
    // Drops the pending automatic close, which would otherwise play the closing frames a second
    // time. The same frames and 0.17 s delay are then used right away.
    tutorial_->stopAllActions();
    playFrames(83, 92);
    tutorial_->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.17f), engine::Hide::create()));
}

void LayerDreamDash::flyAirplane() {
    if (!airplane_) {
        return;
    }
    playSound("qx_bcl_aeroplane");
    if (plane_) {
        plane_->setAnimation(0, "airplane_fly1", true);
    }
    if (engine::Node* banner = airplane_->getChildByName("banner")) {
        banner->setPosition({80.0f, 45.0f});
    }
    // Position, visibility and opacity are all reset, so a new flight can begin while an earlier
    // one is still under way.
    airplane_->stopAllActions();
    airplane_->setPosition({400.0f, 0.0f});
    airplane_->setVisible(true);
    airplane_->setOpacity(0);
    // The plane enters from x = 400, waits 2 s in the middle and leaves to x = -400, 4.4 s in all.
    // It fades in during the first half of the way in and out during the second half of the way
    // out, so it is never seen popping in or out at the ends.
    airplane_->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0.6f),
                              engine::MoveTo::create(1.2f, engine::Vec2{0.0f, 0.0f})),
        engine::DelayTime::create(2.0f),
        engine::CallFunc::create([] { playSound("qx_you_parameter"); }),
        engine::Spawn::create(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                                       engine::FadeOut::create(0.6f)),
                              engine::MoveTo::create(1.2f, engine::Vec2{-400.0f, 0.0f})),
        engine::Hide::create()));
}

void LayerDreamDash::playHighlightEffect() {
    // One effect at a time: highlight_ is weak, so it stays set only while the effect is alive.
    // RemoveSelf takes the effect off the tree after 2.5 s, and the next call can then load a new
    // one.
    if (highlight_.lock() || !board_) {
        return;
    }
    engine::Node* holder = board_->getChildByName("highlight_holder");
    if (!holder) {
        return;
    }
    std::shared_ptr<engine::Node> effect = engine::loadLayout(getEncString(kHighlightEntry));
    if (!effect) {
        return;
    }
    effect->setPosition({0.0f, -50.0f});
    holder->addChild(effect, 20);
    highlight_ = effect;
    runOwnTimeline(effect.get(), kHighlightEntry, 0, 100);
    effect->runAction(
        engine::Sequence::create(engine::DelayTime::create(2.5f), engine::RemoveSelf::create()));
}

void LayerDreamDash::playProgressBarEffect() {
    if (!coinBar_) {
        return;
    }
    addParticleEffect(coinBar_, "leave/ub_lon_pen.plist", {119.0f, 28.0f}, {0.5f, 0.5f}, 1.0f);
    addParticleEffect(coinBar_, "leave/ub_sti_cent.plist", {119.0f, 0.0f}, {0.5f, 0.5f}, 1.0f);
    addParticleEffect(coinBar_, "leave/ub_pre_rooster.plist", {119.0f, 10.0f}, {0.5f, 0.5f}, 1.2f);
    if (engine::Node* glow = coinBar_->getChildByName("glow")) {
        // A repeated call restarts the glow from transparent instead of stacking fades; it lasts
        // 1.5 s and is then hidden.
        glow->stopAllActions();
        glow->setVisible(true);
        glow->setOpacity(0);
        glow->runAction(
            engine::Sequence::create(engine::FadeIn::create(0.5f), engine::DelayTime::create(0.5f),
                                     engine::FadeOut::create(0.5f), engine::Hide::create()));
    }
}
