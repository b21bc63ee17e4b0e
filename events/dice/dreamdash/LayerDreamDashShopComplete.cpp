/*
 * Shows the contents of a delivered dice pack and, on the claim, tells the board about it. init
 * loads the layout and collects the slot nodes; showPack then fills them for one pack, so it has
 * to run after create. The claim button closes the popup, and postClaim sends its notifications
 * just before the removal.
 */
#include "events/dice/dreamdash/LayerDreamDashShopComplete.h"

#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3561;
constexpr int kTitleRow = 17;
constexpr int kClaimRow = 310;
constexpr int kOpenEnd = 35;
constexpr int kLoopEnd = 335;
// The time the 35 opening frames take at 60 frames a second, after which the loop over frames 35
// to 335 takes over.
constexpr float kLoopDelay = 0.5833f;
constexpr int kCloseStart = 343;
constexpr int kCloseEnd = 365;
constexpr float kClaimDelay = 0.3333f;

std::string timesText(int amount) {
    return "X" + std::to_string(amount);
}

// An open board redraws its dice and, at most once a day, shows the purchase gift. The day is
// counted from this claim even when no board is open to show the gift.
void postClaim() {
    auto& centre = engine::NotificationCenter::getInstance();
    centre.post("add_dice_num");
    const int now = nowSeconds();
    const long long since = static_cast<long long>(now) - getStoredInt("intervalFirstBuyTime", 0);
    // For whole seconds this means at least kFirstGiftSeconds have passed. With nothing stored the
    // default 0 makes the gap the whole clock value, so a first claim passes.
    if (since > LayerDreamDashShopComplete::kFirstGiftSeconds - 1) {
        // Set before the notification, so an observer that reads the flag while handling it finds
        // it true.
        LayerDreamDash::bFirstBuy = true;
        centre.post("dream_dash_first_gift");
        setStoredInt("intervalFirstBuyTime", now);
    }
}

} // namespace

std::shared_ptr<LayerDreamDashShopComplete> LayerDreamDashShopComplete::create() {
    auto popup = std::make_shared<LayerDreamDashShopComplete>();
    popup->init();
    return popup;
}

void LayerDreamDashShopComplete::init() {
    playSound(LayerDreamDash::kPopupSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    addDimLayer(root->getChildByName("bg"));
    panel_ = root->getChildByName("panel");
    if (!panel_) {
        return;
    }
    engine::Node* claim = tagged(panel_->getChildByName("btn_claim"), kClaimTag);
    bindButton(claim);
    setTextById(textChild(claim), kClaimRow);
    setTextById(panel_->getChildByName<engine::Text>("title"), kTitleRow);
    if (engine::Node* slots = panel_->getChildByName("slots")) {
        for (int j = 0; j < kSlotCount; ++j) {
            slots_[j] = slots->getChildByName("node_tool_" + std::to_string(j + 1));
        }
    }
    playFrames(0, kOpenEnd);
    runAfterDelay(
        this,
        [this] {
            // A claim may come before this delay ends; starting the loop then would replace the
            // closing frames.
            if (!isClosing() && getTimeline()) {
                getTimeline()->gotoFrameAndPlay(kOpenEnd, kLoopEnd, true);
            }
        },
        kLoopDelay);
}

// Gives null for an index out of range, and the caller has to check for it.
engine::Node* LayerDreamDashShopComplete::getSlot(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot] : nullptr;
}

// Shows the slots one pack uses and hides the others; an unknown pack changes nothing. Positions
// and amounts are indexed by the count of slots shown so far, not by slot number: in a table row
// starting 1, 0, 1, the third slot takes entry 1 of both lists.
void LayerDreamDashShopComplete::showPack(int pack) {
    if (pack < 0 || pack >= kPackCount) {
        return;
    }
    shownPack = pack;
    int shown = 0;
    for (int j = 0; j < kSlotCount; ++j) {
        engine::Node* slot = slots_[j];
        if (!slot) {
            continue;
        }
        const bool used = packSlotTable[pack][j] != 0;
        slot->setVisible(used);
        if (!used) {
            continue;
        }
        slot->setPosition(packSlotPositions[pack][shown]);
        setTextFitted(textChild(slot), timesText(packSlotAmounts[pack][shown]));
        ++shown;
    }
}

void LayerDreamDashShopComplete::onButtonTouch(engine::Widget* button,
                                               engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kClaimTag) {
        return;
    }
    playSound(kClickSound);
    // One claim per popup: a second tap would post the notifications again.
    button->setEnabled(false);
    playSound(LayerDreamDash::kPopupSound);
    // Scheduled before the removal that closePopup schedules, so it runs first.
    runAfterDelay(this, postClaim, kClaimDelay);
    closePopup(kCloseStart, kCloseEnd, false, kClaimDelay);
}
