/*
 * Keeps the wheel's tickets, pot and spin count in the key-value store and runs the screen that
 * spends them. The first onEnter() builds and binds the panel, and touches reach spin() through
 * the button tags. A spin draws its sector and stores its whole result at once, then reveals it
 * through delayed steps at 6, 6.5 and 7.5 s. Until the reveal, shownTickets_ and shownPot_ hold
 * the old figures, which redraw() prefers to the stored ones. spinCount_ numbers the spins, so
 * that a late step of an earlier spin cannot uncover the figures of a newer one.
 */
#include "events/minigames/wishwheel/LayerWishWheel.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/StageEventState.h"
#include "events/minigames/wishwheel/WishWheelRules.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

int LayerWishWheel::endTime = -1;

namespace {

// The constant exists for the side effect of its initializer: it registers a reset that puts
// endTime back to -1, its unread state.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerWishWheel::endTime = -1; });

constexpr const char* kTicketsKey = "wwt";
constexpr const char* kPotKey = "wwreward";
constexpr const char* kSpinsKey = "ww_spin_times";
constexpr int kStartTickets = 10;

constexpr int kLayoutEntry = 3480;
constexpr int kLightTimelineEntry = 3481;
constexpr int kSectorLightEntry = 3482;
constexpr int kSectorLightOtherEntry = 3483;
constexpr int kSpinGlowEntry = 3484;
constexpr int kPotEffectEntry = 3485;
constexpr int kBurstEntry = 3486;
constexpr int kPotBurstEntry = 3487;
constexpr const char* kSalesTable = "display_sales.csv";
constexpr int kPotLabelRow = 1;
constexpr int kCaptionRow = 18;

constexpr int kOpenEnd = 325;
constexpr int kCloseStart = 500;
constexpr int kCloseEnd = 531;
// The 31 frames from kCloseStart to kCloseEnd take this long at 60 frames a second, so the three
// values change together.
constexpr float kCloseSeconds = 0.5166667f;
constexpr float kSectorLightScale = 0.6f;
constexpr float kPotEffectScale = 1.3f;
constexpr int kPotEffectEnd = 19;

// The spin's course, in seconds from its start.
constexpr float kTurnSeconds = 6.0f;
// Twelve full turns, so the sector's own angle alone decides where the wheel stops: sector 3 turns
// 4320 + 135 = 4455 degrees and rests at 135.
constexpr float kTurnBase = 4320.0f;
constexpr float kSectorDegrees = 45.0f;
// A spin that leaves the pot alone frees the buttons at this moment; a raised pot keeps them
// locked until its pop ends, at 7.5 + 0.8333 = 8.33 s.
constexpr float kBackAt = 6.5f;
constexpr float kChargeAt = 7.5f;
constexpr float kPointerSeconds = 0.5f;
constexpr float kPointerUp = 90.0f;
constexpr float kBurstSeconds = 2.0f;
// Fills the second between kBackAt and kChargeAt, so the particle arrives just as the pot panel
// starts its pop.
constexpr float kParticleSeconds = 1.0f;
constexpr float kParticleHeight = 100.0f;
constexpr engine::Vec2 kPotLabelPoint{30.0f, 30.0f};
// The four scales of the spin button and the pot panel; the smallest point is 7.93 s.
constexpr std::array<float, 4> kPopSeconds{0.2f, 0.2333f, 0.3f, 0.1f};
// The second scale is 0, so the node has vanished when the callback changes its text. The last is
// 1 to leave it at normal size.
constexpr std::array<float, 4> kPopScales{1.1f, 0.0f, 1.1f, 1.0f};
constexpr const char* kSpinSound = "qx_und_rewrite";
constexpr const char* kRiseSound = "qx_fir_offer";
constexpr const char* kCoupleParticle = "alone/disa_couple.plist";

engine::Widget* widgetOf(engine::Node* node) {
    return dynamic_cast<engine::Widget*>(node);
}

// Passes a null parent on as null, which lets lookups be chained without a check at each level.
engine::Node* child(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

// Four scales in a row, with a call at the smallest point.
std::shared_ptr<engine::Sequence> popSequence(const std::array<float, 4>& scales,
                                              std::function<void()> atSmallest) {
    // An empty std::function throws when called, so a caller that passes nullptr gets a call that
    // does nothing instead.
    return engine::Sequence::create(
        engine::ScaleTo::create(kPopSeconds[0], scales[0]),
        engine::ScaleTo::create(kPopSeconds[1], scales[1]),
        engine::CallFunc::create(atSmallest ? std::move(atSmallest) : [] {}),
        engine::ScaleTo::create(kPopSeconds[2], scales[2]),
        engine::ScaleTo::create(kPopSeconds[3], scales[3]));
}

} // namespace

// =================================================================================================
// [SECTION] Stored state
// =================================================================================================

int LayerWishWheel::getLeftTime() {
    return eventLeftTime(endTime, "wish_wheel_endtime", kRunLength);
}

void LayerWishWheel::reset() {
    // Spin count, pot and tickets go into one batch because they describe one cycle together.
    engine::KeyValueStore::instance().batch([] {
        setStoredInt(kSpinsKey, 0);
        setStoredInt(kPotKey, wishwheel::kLowestPot);
        setStoredInt(kTicketsKey, kStartTickets);
    });
}

int LayerWishWheel::getTickets() {
    return storedTickets(kTicketsKey, kStartTickets);
}

void LayerWishWheel::addTickets(int n) {
    // Takes the same key and starting amount as getTickets(), and reset() writes that amount too;
    // the three have to agree.
    addStoredTickets(kTicketsKey, kStartTickets, n);
}

int LayerWishWheel::getPot() {
    // The lowest pot is both the default and the floor, so a smaller stored value can never reach
    // the screen or the pack's amounts.
    return std::max(getStoredInt(kPotKey, wishwheel::kLowestPot), wishwheel::kLowestPot);
}

int LayerWishWheel::getSpinTimes() {
    return std::max(getStoredInt(kSpinsKey, 0), 0);
}

// =================================================================================================
// [SECTION] The screen
// =================================================================================================

void LayerWishWheel::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        // Set before build(), so entering the scene again neither builds a second panel nor
        // retries a layout that failed to load.
        built_ = true;
        build();
    }
}

void LayerWishWheel::build() {
    playSound(kOpenSound);
    panel_ = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel_) {
        return;
    }
    // The close button hangs under this node, so it moves along with it on tall screens.
    if (engine::Node* top = child(getRoot(), "top"); top && isTallScreen()) {
        top->setPositionY(top->getPositionY() + kTallScreenOffset);
    }
    bindWheel();
    bindButtons();
    // Comes last because it writes through the pointers the two bind calls have just filled.
    redraw();
}

void LayerWishWheel::bindWheel() {
    wheel_ = child(panel_, "wheel");
    pointer_ = child(panel_, "pointer");
    highlight_ = child(panel_, "highlight");
    if (highlight_) {
        highlight_->setVisible(false);
    }
    if (wheel_) {
        // The wheel opens at the angle that belongs to the stored pot; spin() later starts again
        // from 0.
        wheel_->setRotation(wishwheel::potRotation(getPot()));
    }
    if (engine::Node* lights = child(panel_, "lights")) {
        int i = 0;
        for (const auto& light : lights->getChildren()) {
            if (auto timeline = runLayoutTimeline(light.get(), kLightTimelineEntry)) {
                // Neighbouring lights loop over 120 frames each but start 60 frames apart: 0 to
                // 120 for even positions, 60 to 180 for odd ones.
                const bool even = i % 2 == 0;
                timeline->gotoFrameAndPlay(even ? 0 : 60, even ? 120 : 180, true);
            }
            // Counts lights without a timeline too, so the alternation follows the position among
            // the children.
            ++i;
        }
    }
    if (engine::Node* sectorLights = child(panel_, "sector_lights")) {
        for (const auto& light : sectorLights->getChildren()) {
            light->setScale(kSectorLightScale);
            // A prefix test: rfind with position 0 can match only at the start, so a name with
            // something after "NodeWheelLight2" counts as well.
            const bool first = light->getName().rfind("NodeWheelLight2", 0) == 0;
            if (auto timeline = runLayoutTimeline(light.get(), first ? kSectorLightEntry
                                                                     : kSectorLightOtherEntry)) {
                timeline->gotoFrameAndPlay(0, 60, true);
            }
        }
    }
    // Serves only as a marker: it is emptied and hidden, while its position and parent tell
    // playBurst() and sendPotParticle() where to put their effects.
    burstOrigin_ = child(panel_, "burst_origin");
    if (burstOrigin_) {
        burstOrigin_->removeAllChildren();
        burstOrigin_->setVisible(false);
    }
}

// Finds the widgets by name and gives each button the tag that onButtonTouch() switches on. A
// missing node leaves its pointer null, which is why later code tests each pointer before use.
void LayerWishWheel::bindButtons() {
    spinButton_ = widgetOf(tagged(child(panel_, "btn_spin"), kSpinTag));
    ready_ = child(spinButton_, "ready");
    need_ = child(spinButton_, "need");
    ticketsText_ = dynamic_cast<engine::Text*>(child(spinButton_, "tickets"));
    if (auto glow = runLayoutTimeline(spinButton_, kSpinGlowEntry)) {
        glow->gotoFrameAndPlay(0, 60, true);
    }
    engine::Node* caption = child(spinButton_, "caption1");
    auto* captionText = dynamic_cast<engine::Text*>(child(spinButton_, "caption2"));
    // Language index 0 shows caption1 as the layout has it; every other index shows caption2 with
    // the table's text.
    if (caption && captionText) {
        caption->setVisible(getLanguageIndex() == 0);
        captionText->setVisible(getLanguageIndex() != 0);
        setTextFitted(captionText, CsvTextTable::getString(kSalesTable, kCaptionRow));
    }
    packPanel_ = child(panel_, "pack");
    packButton_ = widgetOf(tagged(child(packPanel_, "btn_pack"), kPackTag));
    for (int i = 0; i < static_cast<int>(packLabels_.size()); ++i) {
        packLabels_[static_cast<std::size_t>(i)] =
            dynamic_cast<engine::Text*>(child(packPanel_, ("label" + std::to_string(i)).c_str()));
    }
    potPanel_ = child(packPanel_, "pot_panel");
    potText_ = dynamic_cast<engine::Text*>(child(potPanel_, "pot"));
    potLabel_ = child(potPanel_, "pot_label");
    if (auto* label = dynamic_cast<engine::Text*>(potLabel_)) {
        setTextFitted(label, CsvTextTable::getString(kSalesTable, kPotLabelRow));
    }
    potEffect_ = child(potPanel_, "pot_effect");
    if (potEffect_) {
        potEffect_->setScale(kPotEffectScale);
        potEffectTimeline_ = runLayoutTimeline(potEffect_, kPotEffectEntry);
    }
    if (packButton_) {
        // Pulses the width alone between 97 and 103 percent, one second a round, while the height
        // stays at 1.
        packButton_->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.97f, 1.0f),
                                     engine::ScaleTo::create(0.5f, 1.03f, 1.0f))));
    }
    closeButton_ = widgetOf(tagged(child(child(getRoot(), "top"), "btn_close"), kCloseTag));
    for (engine::Node* button :
         {static_cast<engine::Node*>(spinButton_), static_cast<engine::Node*>(packButton_),
          static_cast<engine::Node*>(closeButton_)}) {
        bindButton(button);
    }
}

engine::Text* LayerWishWheel::getPackLabel(int i) const {
    return i >= 0 && i < static_cast<int>(packLabels_.size())
               ? packLabels_[static_cast<std::size_t>(i)]
               : nullptr;
}

void LayerWishWheel::refreshView() {
    // Counts only redraws requested through this method; those of a running spin call redraw()
    // directly.
    ++refreshCount;
    redraw();
}

void LayerWishWheel::redraw() {
    // A value held back by a running spin wins over the store, so a refresh in mid-spin doesn't
    // give the result away. The pack amounts below follow the same pot.
    const int pot = shownPot_.value_or(getPot());
    const int tickets = shownTickets_.value_or(getTickets());
    if (potText_) {
        potText_->setString(std::to_string(pot) + "%");
    }
    if (ticketsText_) {
        ticketsText_->setString(std::to_string(tickets) + "/10");
    }
    for (int i = 0; i < static_cast<int>(packLabels_.size()); ++i) {
        if (engine::Text* label = packLabels_[static_cast<std::size_t>(i)]) {
            label->setString("x" + CsvTextTable::formatThousands(wishwheel::packAmount(i, pot)));
        }
    }
    // Judged by the stored tickets, not the shown ones: with 15 held, a spin stores 5 at once, and
    // the text may still say 15 while no further spin can be paid.
    const bool canSpin = getTickets() >= wishwheel::kTicketsPerSpin;
    if (ready_) {
        ready_->setVisible(canSpin);
    }
    if (need_) {
        need_->setVisible(!canSpin);
    }
    // During a spin the button belongs to setButtonsEnabled(); without this test a refresh could
    // unlock it before the course is over.
    if (spinButton_ && !spinning_) {
        spinButton_->setEnabled(canSpin);
    }
}

void LayerWishWheel::setButtonsEnabled(bool enabled) {
    for (engine::Widget* button : {spinButton_, closeButton_, packButton_}) {
        if (button) {
            button->setEnabled(enabled);
        }
    }
    // Unlocking all the buttons would also open the spin button to a player who can't pay, so it
    // is set again from the stored tickets.
    if (enabled && spinButton_) {
        spinButton_->setEnabled(getTickets() >= wishwheel::kTicketsPerSpin);
    }
}

// =================================================================================================
// [SECTION] Buttons and the spin
// =================================================================================================

void LayerWishWheel::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    switch (button->getTag()) {
    case kCloseTag:
        // The highlight is hidden by hand before the closing frames start to play.
        if (highlight_) {
            highlight_->setVisible(false);
        }
        closePopup(kCloseStart, kCloseEnd, true, kCloseSeconds);
        break;
    case kSpinTag:
        spin();
        break;
    case kPackTag:
        playSound(kClickSound);
        // Only sends the request; neither tickets nor pot change here, and the pack is paid when
        // LayerWishWheelComplete is created.
        sendPlatformMessage(kPackMessage);
        break;
    default:
        break;
    }
}

// Pays, draws and stores the result first, then schedules the show around it, so a screen that
// goes away in mid-spin loses nothing but the animation. Too few tickets end it before anything
// has changed.
void LayerWishWheel::spin() {
    if (getTickets() < wishwheel::kTicketsPerSpin) {
        return;
    }
    const int spin = ++spinCount_;
    spinning_ = true;
    if (spinButton_) {
        // After a spin without a rise the buttons return at 6.5 s, while the button's pop runs
        // from 7.5 s. A tap during that pop would catch the button part-shrunk, so the pop is
        // stopped and the scale restored.
        spinButton_->stopAllActions();
        spinButton_->setScale(1.0f);
    }
    setButtonsEnabled(false);
    // What the screen shows stays as it was until the course's moments.
    const int potBefore = getPot();
    const int ticketsBefore = getTickets();
    // Draws with the count of spins made before this one, so the first spin of a cycle passes 0;
    // the count is raised in the batch below.
    sector_ = wishwheel::drawSector(getSpinTimes());
    const int percent = wishwheel::wheelPercent[static_cast<std::size_t>(sector_)];
    // A percent equal to the pot is no rise: with the pot at 50, drawing 50 takes the short
    // course.
    const bool raised = percent > potBefore;
    // The spin is paid, counted and its pot stored at once.
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kSpinsKey, getSpinTimes() + 1);
        setStoredInt(kTicketsKey, ticketsBefore - wishwheel::kTicketsPerSpin);
        setStoredInt(kPotKey, wishwheel::raisePot(potBefore, percent));
    });
    // Set to the figures from before the payment; each is cleared at its own moment of the reveal.
    shownTickets_ = ticketsBefore;
    shownPot_ = potBefore;
    playSound(kSpinSound);
    if (wheel_) {
        wheel_->stopAllActions();
        // RotateBy is relative, so the wheel must start from 0 for the sector's angle to come out
        // right. The two nested eases give a fast start and a long slowdown.
        wheel_->setRotation(0.0f);
        wheel_->runAction(
            engine::EaseSineOut::create(engine::EaseSineOut::create(engine::RotateBy::create(
                kTurnSeconds, kTurnBase + kSectorDegrees * static_cast<float>(sector_)))));
    }
    // Fires as the wheel comes to rest; the pointer swings up only when the pot is about to rise.
    runAfterDelay(
        this,
        [this, raised] {
            playBurst();
            if (highlight_) {
                highlight_->setVisible(true);
            }
            if (raised && pointer_) {
                pointer_->runAction(engine::RotateTo::create(kPointerSeconds, kPointerUp));
            }
        },
        kTurnSeconds);
    runAfterDelay(
        this,
        [this, raised] {
            if (raised) {
                playSound(kRiseSound);
                sendPotParticle();
            } else {
                // Without a rise nothing more is locked, so the next spin may begin before this
                // one's ticket count is redrawn at 7.93 s.
                spinning_ = false;
                setButtonsEnabled(true);
            }
        },
        kBackAt);
    // The spin's number travels with the call, because spinCount_ may already belong to a newer
    // spin by then.
    runAfterDelay(
        this, [this, spin, raised] { showCharge(spin, raised); }, kChargeAt);
}

// Reveals the paid tickets while the spin button is at scale 0, and starts the pot's part of the
// course if there was a rise.
void LayerWishWheel::showCharge(int spin, bool raised) {
    if (spinButton_) {
        spinButton_->runAction(popSequence(kPopScales, [this, spin] {
            // Suppose 30 tickets and a second spin at 7 s: shownTickets_ then holds 20 for the new
            // spin, and this older callback must not clear it.
            if (spin == spinCount_) {
                shownTickets_.reset();
                redraw();
            }
        }));
    }
    if (raised) {
        showPotRise(spin);
    }
}

// Swaps in the new pot at the smallest point of the pop and unlocks the screen when the pop ends.
// This is the only path that ends spinning_ after a rise.
void LayerWishWheel::showPotRise(int spin) {
    if (pointer_) {
        pointer_->runAction(engine::RotateTo::create(kPointerSeconds, 0.0f));
    }
    auto atSmallest = [this, spin] {
        if (potEffectTimeline_) {
            potEffectTimeline_->gotoFrameAndPlay(0, kPotEffectEnd, false);
        }
        if (packPanel_) {
            if (std::shared_ptr<engine::Node> burst =
                    engine::loadLayout(getEncString(kPotBurstEntry))) {
                packPanel_->addChild(burst);
                burst->runAction(engine::Sequence::create(engine::DelayTime::create(kBurstSeconds),
                                                          engine::RemoveSelf::create()));
            }
        }
        if (spin == spinCount_) {
            // Letting go of the old pot makes the redraw below print the stored one, in the pot
            // text and the pack labels alike.
            shownPot_.reset();
        }
        redraw();
    };
    std::weak_ptr<engine::Node> self = this->self();
    auto done = engine::CallFunc::create([this, self] {
        // The callback uses a raw this, so it first makes sure that the screen still exists.
        if (!self.lock()) {
            return;
        }
        spinning_ = false;
        setButtonsEnabled(true);
        if (highlight_) {
            highlight_->setVisible(false);
        }
    });
    if (potPanel_) {
        potPanel_->runAction(engine::Sequence::create(popSequence(kPopScales, atSmallest), done));
    } else {
        // Without a pot panel to carry the sequence, both calls keep their times: 0.2 + 0.2333 =
        // 0.4333 s for the change and 0.8333 s for the end. Leaving them out would keep the
        // buttons locked.
        runAfterDelay(this, atSmallest, kPopSeconds[0] + kPopSeconds[1]);
        runAction(engine::Sequence::create(engine::DelayTime::create(0.8333f), done));
    }
    if (packPanel_) {
        packPanel_->runAction(popSequence({1.1f, 1.0f, 1.05f, 1.0f}, nullptr));
    }
    for (int i = 0; i < static_cast<int>(packLabels_.size()); ++i) {
        if (engine::Text* label = packLabels_[static_cast<std::size_t>(i)]) {
            // Same beat as the pot panel, so the amounts change at the dip; the first label
            // shrinks to 0.3, the others to 0.7.
            label->runAction(popSequence({1.15f, i == 0 ? 0.3f : 0.7f, 1.05f, 1.0f}, nullptr));
        }
    }
}

void LayerWishWheel::playBurst() {
    if (!burstOrigin_ || !burstOrigin_->getParent()) {
        return;
    }
    std::shared_ptr<engine::Node> burst = engine::loadLayout(getEncString(kBurstEntry));
    if (!burst) {
        return;
    }
    // The burst is added beside the marker, not under it, since the marker is hidden and would
    // hide its children too.
    burst->setPosition(burstOrigin_->getPosition());
    burstOrigin_->getParent()->addChild(burst);
    burst->runAction(engine::Sequence::create(engine::DelayTime::create(kBurstSeconds),
                                              engine::RemoveSelf::create()));
    if (engine::Node* pieces = burst->getChildByName("pieces")) {
        for (const auto& piece : pieces->getChildren()) {
            // Random start for each piece: scale 2.0 to 2.9, any whole angle from 0 to 359, a turn
            // of -900 to 899 degrees and a drift of -80 to 79 on each axis.
            piece->setScale(2.0f + static_cast<float>(std::rand() % 10) / 10.0f);
            piece->setRotation(static_cast<float>(std::rand() % 360));
            const float turn = static_cast<float>(std::rand() % 1800 - 900);
            const engine::Vec2 by{static_cast<float>(std::rand() % 160 - 80),
                                  static_cast<float>(std::rand() % 160 - 80)};
            // The four motions run together for the same 2 s that the whole burst lives, so no
            // piece is cut off halfway.
            piece->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::RotateBy::create(kBurstSeconds, turn),
                                      engine::MoveBy::create(kBurstSeconds, by),
                                      engine::ScaleTo::create(kBurstSeconds, 0.3f),
                                      engine::FadeTo::create(kBurstSeconds, 50)),
                engine::RemoveSelf::create()));
        }
    }
}

void LayerWishWheel::sendPotParticle() {
    if (!burstOrigin_ || !potLabel_ || !burstOrigin_->getParent()) {
        return;
    }
    engine::Node* parent = burstOrigin_->getParent();
    engine::ParticleSystem* particle =
        addParticleEffect(parent, kCoupleParticle, burstOrigin_->getPosition(), {0.5f, 0.5f}, 1.0f);
    if (!particle) {
        return;
    }
    // JumpTo works in the particle parent's coordinates while the label sits in another branch of
    // the tree, so the target goes through world space.
    const engine::Vec2 to =
        parent->convertToNodeSpace(potLabel_->convertToWorldSpace(kPotLabelPoint));
    particle->runAction(
        engine::Sequence::create(engine::JumpTo::create(kParticleSeconds, to, kParticleHeight, 1),
                                 engine::RemoveSelf::create()));
}
