/*
 * Runs the popup in one of two flows chosen in init(), which credits the coins first in both, so
 * the animation only illustrates a balance that is already stored. With the guide flag set, the
 * whole animation and the countdown start at once. Otherwise the animation stops at the guide
 * frame, waitForTap() opens the background to a tap, and onButtonTouch() plays the rest. Both
 * flows end in countDown(), whose last timer calls close() to hand over to the board.
 */
#include "events/offers/piggybank/LayerPiggyBankAdd.h"

#include "board/LayerMahjongBoard.h"
#include "engine/Actions.h"
#include "engine/Widgets.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kLayoutEntry = 3523;
constexpr int kGuideRow = 590;
constexpr int kGuideLines = 4;
constexpr int kDropBase = 3000;
constexpr int kDropSpread = 1000;
constexpr int kLastFrame = 157;
constexpr int kGuideFrame = 27;
constexpr float kGuideDelay = 0.54f;
constexpr float kStepDelay = 0.1f;
constexpr float kEndSoundDelay = 0.78f;
// The drop seen before: the count starts 0.6 s in and the win popup follows 3.14 s in.
constexpr float kSeenFirstDelay = 0.6f;
constexpr float kSeenCloseDelay = 3.14f;
// After the guide's tap.
constexpr float kTapFirstDelay = 0.06f;
constexpr float kTapCloseDelay = 2.6f;
// What the amount text shows, in fifths of the drop, down to nothing.
constexpr float kFifths[] = {4.0f / 5.0f, 3.0f / 5.0f, 2.0f / 5.0f, 1.0f / 5.0f, 0.0f};

} // namespace

std::shared_ptr<LayerPiggyBankAdd> LayerPiggyBankAdd::create() {
    auto popup = std::make_shared<LayerPiggyBankAdd>();
    popup->init();
    return popup;
}

void LayerPiggyBankAdd::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    background_ = root ? root->getChildByName("bg") : nullptr;
    addDimLayer(background_);
    // Stays disabled through the opening: onButtonTouch() ignores a disabled background, so an
    // early tap can't start the countdown before waitForTap().
    if (auto* button = dynamic_cast<engine::Widget*>(background_)) {
        button->setEnabled(false);
    }
    engine::Node* panel = root ? root->getChildByName("panel") : nullptr;
    guide_ = panel ? panel->getChildByName("guide") : nullptr;
    setTextByIdLines(textChild(guide_), kGuideRow, kGuideLines);
    // In the bank from this moment: leaving the level now keeps the drop.
    amount = std::rand() % kDropSpread + kDropBase;
    LayerPiggyBank::addPiggyCoins(amount);
    if (panel) {
        if (engine::Text* total = textChild(panel->getChildByName("total"))) {
            // Read back after the credit, so it includes the drop but stays capped: 63000 saved
            // plus 3500 stores 66500 and shows 65000.
            total->setString(std::to_string(LayerPiggyBank::getPiggyCoins()));
        }
        amountText_ = panel->getChildByName<engine::Text>("amount");
    }
    if (amountText_) {
        amountText_->setString(std::to_string(amount));
    }
    if (guide_) {
        guide_->setVisible(false);
    }
    // The flag is written by waitForTap(), not here, so a popup removed before the guide appears
    // leaves the guide for the next win.
    if (getStoredInt(kGuideKey, 0) != 0) {
        playFrames(0, kLastFrame);
        countDown(kSeenFirstDelay, kSeenCloseDelay, true);
        return;
    }
    playFrames(0, kGuideFrame);
    runAfterDelay(
        this, [this] { waitForTap(); }, kGuideDelay);
}

void LayerPiggyBankAdd::waitForTap() {
    // Stored before the bubble shows: a player who leaves now sees the plain drop next time.
    setStoredInt(kGuideKey, 1);
    if (auto* button = dynamic_cast<engine::Widget*>(tagged(background_, kBackgroundTag))) {
        button->setEnabled(true);
        bindButton(button);
    }
    if (guide_) {
        guide_->setVisible(true);
    }
}

// Schedules everything up front, with each delay counted from this call. With firstDelay 0.6 the
// five texts change at 0.6, 0.7, 0.8, 0.9 and 1.0 s. The closing timer stands outside the text
// check, so a layout without the amount label still reaches the win popup.
void LayerPiggyBankAdd::countDown(float firstDelay, float closeDelay, bool soundWithFirst) {
    if (amountText_) {
        engine::Text* text = amountText_;
        const int dropped = amount;
        float at = firstDelay;
        bool first = true;
        for (float fifth : kFifths) {
            // Single precision, truncated: 3999 shows 3199, 2399, 1599, 799, 0.
            const int shown = static_cast<int>(static_cast<float>(dropped) * fifth);
            const bool withSound = first && soundWithFirst;
            runAfterDelay(
                this,
                [text, shown, withSound] {
                    if (withSound) {
                        playSound("qx_edg_key");
                    }
                    text->setString(std::to_string(shown));
                },
                at);
            at += kStepDelay;
            first = false;
        }
        // The loop leaves at one step past the last text, hence the subtraction: 1.1 - 0.1 + 0.78
        // plays the end sound at 1.78 s, or at 1.24 s after a tap.
        runAfterDelay(
            this, [] { playSound("qx_tou_cd"); }, at - kStepDelay + kEndSoundDelay);
    }
    runAfterDelay(
        this, [this] { close(); }, closeDelay);
}

void LayerPiggyBankAdd::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kBackgroundTag) {
        return;
    }
    // The enabled state doubles as the waiting state: it is on only between waitForTap() and the
    // first accepted tap, so a second tap can't schedule another countdown.
    auto* background = dynamic_cast<engine::Widget*>(background_);
    if (!background || !background->isEnabled()) {
        return;
    }
    // One tap: the drop runs on once.
    background->setEnabled(false);
    if (guide_) {
        guide_->setVisible(false);
    }
    playFrames(kGuideFrame, kLastFrame);
    playSound("qx_edg_key");
    countDown(kTapFirstDelay, kTapCloseDelay, false);
    playSound(kCloseSound);
}

void LayerPiggyBankAdd::close() {
    if (handedOver_) {
        return;
    }
    // Set before showWin(), so a call that comes back here while the win popup opens returns at
    // once. If the board is gone, the popup is still removed.
    handedOver_ = true;
    if (auto board = LayerMahjongBoard::instance.lock()) {
        board->showWin();
    }
    removeFromParent();
}
