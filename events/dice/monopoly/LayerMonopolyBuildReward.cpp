/*
 * Shows the three rewards of a finished building and, on a tap of the collect button, sends them
 * flying one after another before closing. The rewards are handed over at creation and drawn as
 * icons in the panel's slots. The tap starts a chain of delayed steps: the flights run on the
 * popup, then the close, then a last step on the parent board that redraws its controls and clears
 * the shared flag. The popup therefore has to be a direct child of the board for that last step to
 * run.
 */
#include "events/dice/monopoly/LayerMonopolyBuildReward.h"

#include "engine/Actions.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>
#include <utility>

namespace {

constexpr int kLayoutEntry = 3425;
constexpr const char* kOpenSoundName = "qx_exi_introduce";
constexpr const char* kFlySound = "qx_fir_offer";
constexpr int kOpenEnd = 35;
constexpr int kCloseStart = 182;
constexpr int kCloseEnd = 204;
// The 22 frames from kCloseStart to kCloseEnd at 60 per second, about 0.37 s; change it together
// with them.
constexpr float kCloseSeconds = 22.0f / 60.0f;
// Counted from the tap. The last slot starts at 2 * 0.3 = 0.6 s, so 1.3 s remain for its flight
// before the popup begins to close.
constexpr float kCloseDelay = 1.9f;
constexpr float kSlotGap = 0.3f;
constexpr float kGlowTurnSeconds = 3.0f;
constexpr float kIconScale = 1.3f;
constexpr float kFlyScale = 0.6f;
constexpr int kTitleRow = 303;
constexpr int kMessageRow = 309;
constexpr int kCollectRow = 310;
// Slots 0 and 1 fly to the top left, the die to the board's dice counter.
constexpr std::array<engine::Vec2, 3> kTargets{
    {{55.0f, 1220.0f}, {55.0f, 1220.0f}, {575.0f, 150.0f}}};
// Only the two top targets move, up by 160; the die's target is the same on both screens.
constexpr std::array<engine::Vec2, 3> kTallTargets{
    {{55.0f, 1380.0f}, {55.0f, 1380.0f}, {575.0f, 150.0f}}};

} // namespace

std::shared_ptr<LayerMonopolyBuildReward>
LayerMonopolyBuildReward::create(std::array<PendingReward, 3> rewards) {
    auto popup = std::make_shared<LayerMonopolyBuildReward>();
    // Must precede init(), which reads the rewards to build the icons.
    popup->rewards_ = std::move(rewards);
    popup->init();
    return popup;
}

void LayerMonopolyBuildReward::init() {
    playSound(kOpenSoundName);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    if (engine::Node* glow = panel->getChildByName("glow")) {
        glow->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kGlowTurnSeconds, 360.0f)));
    }
    setTextById(textChild(panel->getChildByName("title")), kTitleRow);
    setTextById(textChild(panel->getChildByName("message")), kMessageRow);
    collect_ = tagged(panel->getChildByName("btn_collect"), kCollectTag);
    setTextById(textChild(collect_), kCollectRow);
    bindButton(collect_);
    engine::Node* group = panel->getChildByName("rewards");
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i] = group ? group->getChildByName("slot_" + std::to_string(i + 1)) : nullptr;
        const PendingReward& reward = rewards_[i];
        // A slot absent from the layout shows no icon, but its reward still flies, from the
        // fallback point in flySlot().
        if (!slots_[i]) {
            continue;
        }
        if (auto icon =
                ItemManager::createItemIcon(reward.getKind(), reward.getAmount(), 0, false)) {
            icon->setScale(kIconScale);
            slots_[i]->addChild(icon);
        }
    }
}

void LayerMonopolyBuildReward::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (!button) {
        return;
    }
    // Colour feedback only, as on the board.
    button->setScale(1.0f);
    if (type == engine::TouchEventType::Ended && button->getTag() == kCollectTag) {
        collect();
    }
}

void LayerMonopolyBuildReward::collect() {
    auto* button = dynamic_cast<engine::Widget*>(collect_);
    // The button is disabled by the first accepted tap, so a second one cannot fly the rewards
    // again.
    if (!button || !button->isEnabled()) {
        return;
    }
    playSound(kClickSound);
    button->setEnabled(false);
    for (std::size_t i = 0; i < rewards_.size(); ++i) {
        runAfterDelay(
            this, [this, i] { flySlot(i); }, kSlotGap * static_cast<float>(i));
    }
    runAfterDelay(
        this,
        [this] {
            // The board is looked up before closePopup() is called, while this popup is still its
            // child.
            auto* board = dynamic_cast<LayerMonopoly*>(getParent());
            if (!closePopup(kCloseStart, kCloseEnd, true, kCloseSeconds) || !board) {
                return;
            }
            // Runs on the board, since the popup is closing by then. The flag is cleared after
            // onRewardClosed(), so code called from there still sees it set.
            runAfterDelay(
                board,
                [board] {
                    board->onRewardClosed();
                    LayerMonopoly::isMonopoly = 0;
                },
                kCloseSeconds);
        },
        kCloseDelay);
}

void LayerMonopolyBuildReward::flySlot(std::size_t slot) {
    engine::Node* board = getParent();
    engine::Node* home = board ? board->getParent() : nullptr;
    engine::Node* from = slots_[slot];
    // The slot's position is relative to its parent, so the parent converts it. Without a slot the
    // flight starts at (360, 640).
    const engine::Vec2 start = from && from->getParent()
                                   ? from->getParent()->convertToWorldSpace(from->getPosition())
                                   : engine::Vec2{360.0f, 640.0f};
    const engine::Vec2 target = isTallScreen() ? kTallTargets[slot] : kTargets[slot];
    rewards_[slot].flyIconTo(home, start, target, kFlyScale);
    playSound(kFlySound);
}
