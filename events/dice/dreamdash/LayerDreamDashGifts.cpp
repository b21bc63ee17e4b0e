/*
 * Pays out the dice board's gifts and plays their scenes. The timed gift takes a slot among the
 * board's tools and its cell is kept in the key-value store, while the gift box and the gift popup
 * are layouts opened over the board, one of each at a time. Rewards are recorded first; flights,
 * label refreshes and removals follow on delays, so what the player owns does not wait for a scene
 * to end.
 */
#include "events/dice/dreamdash/LayerDreamDash.h"

// The board's gifts: the timed gift that waits on a cell, the gift box, and the comeback or
// purchase gift popup.

// [SECTION] Board: timed gift and gift box
// [SECTION] Board: comeback and purchase gift

#include "engine/Actions.h"
#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDashInternal.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerChestReward1.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

using namespace dreamdash;

namespace {

constexpr int kGiftBoxEntry = 2801;
constexpr int kTimedGiftEntry = 2802;
constexpr int kGiftPopupEntry = 2805;

// Restarts and shows the gift box's particle systems first..last.
void burstParticles(engine::Node* box, int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (auto* p = box->getChildByName<engine::ParticleSystem>(numbered("particle_", i))) {
            p->resetSystem();
            p->setVisible(true);
        }
    }
}

// Where the gift box's reward flies, in the box's space before it is lowered: the dice button,
// the coin prize or the items corner.
engine::Vec2 giftBoxFlightTarget(int kind, bool prize) {
    if (kind == static_cast<int>(GameItem::DreamDashDice)) {
        return {240.0f, 170.0f};
    }
    // On a tall screen both targets lie 160 higher, but the caller then takes off 720 instead of
    // 640, so the coin prize ends at 652.59 rather than 572.59. The dice target has no tall
    // variant and ends at -550 rather than -470.
    return prize ? engine::Vec2{192.0f, isTallScreen() ? 1372.59f : 1212.59f}
                 : engine::Vec2{-310.0f, isTallScreen() ? 1390.0f : 1230.0f};
}

// The reward's glowing icon stands on holder for a moment before its flight.
void showRewardGlow(engine::Node* holder, int kind, int amount) {
    if (!holder) {
        return;
    }
    auto glow = ItemManager::createItemIconGlow(GameItem(kind), amount, 0, true);
    if (glow) {
        holder->addChild(glow);
        glow->runAction(engine::Sequence::create(engine::DelayTime::create(1.3333f),
                                                 engine::Hide::create(),
                                                 engine::RemoveSelf::create()));
    }
}

} // namespace

// =================================================================================================
// [SECTION] Board: timed gift and gift box
// =================================================================================================

void LayerDreamDash::placeTimedGift() {
    // The gift is stored like a tool, in the slot whose index is the stage's tool count: with 6
    // tools in slots 0 to 5 it gets slot 6. The tool arrays must have room for that extra slot.
    giftSlot = toolCountPerStage[static_cast<std::size_t>(stageIndex)];
    // A new cell is drawn only while showGiftTime is unset; once it is set, the stored cell is
    // used again and the gift stays where it was.
    if (!getStoredBool("showGiftTime", false)) {
        setStoredInt("timeGiftPos", timedGiftCells[static_cast<std::size_t>(std::rand() % 14)]);
    }
    // The cell comes from the store, so it is checked before it reaches the board; a missing value
    // reads as 0 and goes through the same check. On failure the tool arrays stay untouched.
    const int cell = getStoredInt("timeGiftPos", 0);
    if (!dreamDashIsTimedGiftCell(cell)) {
        engine::Diagnostics::report("store", "timeGiftPos",
                                    "not a timed-gift cell, no gift placed");
        return;
    }
    const auto slot = static_cast<std::size_t>(giftSlot);
    toolCells[slot] = cell;
    toolKinds[slot] = static_cast<int>(GameItem::DreamDashTimedGift);
    engine::Node* icon = toolNodes[slot];
    if (!icon && tools_) {
        std::shared_ptr<engine::Node> gift = engine::loadLayout(getEncString(kTimedGiftEntry));
        if (gift) {
            giftText_ = gift->getChildByName<engine::Text>("Text");
            setNodeShown(gift->getChildByName("light"), false);
            tools_->addChild(gift);
            icon = gift.get();
            toolNodes[slot] = icon;
        }
    }
    setTextFitted(giftText_, formatHms(getGiftLeftTime()));
    if (icon) {
        icon->setPosition(toolPoint(cell));
        icon->setScale(kToolScale);
        icon->setVisible(false);
    }
    getGiftLeftTime();
    // The icon is placed hidden, and giftPresent turns true a second later in the same step that
    // shows it, so the flag does not announce a gift the player cannot see yet.
    runAfterDelay(
        this,
        [this, icon] {
            giftPresent = true;
            setNodeShown(icon, true);
            onTick(0.0f);
        },
        1.0f);
}

// Rewards follow the pool in order rather than at random: the counter picks the entry and then
// moves on, wrapping after 15. A count of 17 gives entry 2, and the next gift takes entry 3.
void LayerDreamDash::collectTimedGift() {
    const int kind = giftRewardPool[static_cast<std::size_t>(timedGiftRewardCount % 15)];
    ++timedGiftRewardCount;
    const int draw = dreamDashGiftNeedsDraw(kind) ? std::rand() : 0;
    const int amount = dreamDashGiftAmount(kind, false, draw);
    engine::Node* parent = getParent();
    auto popup = LayerChestReward1::create();
    // The gift taken, its reward held and a coin prize the stage's: one batch.
    engine::KeyValueStore::instance().batch([&] {
        setStoredBool("getGiftTime", true);
        if (kind == static_cast<int>(GameItem::DreamDashCoinPrize)) {
            addGoldStar(amount);
        }
        popup->addRewardItem(GameItem(kind), amount);
    });
    if (parent) {
        parent->addChild(popup, 30);
    }
    if (kind == static_cast<int>(GameItem::DreamDashCoinPrize)) {
        runAfterDelay(
            this, [this] { refreshCoinPrize(); }, 5.3f);
    }
}

// Decides and records the reward at once, then plays one sequence of timed steps. An open box or a
// failed layout ends the call before anything is drawn or paid.
void LayerDreamDash::showGiftBox() {
    if (getGiftBox()) {
        return;
    }
    playSound(kPopupSound);
    std::shared_ptr<engine::Node> box = engine::loadLayout(getEncString(kGiftBoxEntry));
    if (!box) {
        return;
    }
    addChild(box, 10);
    box->setPosition(kBoardCentre);
    giftBox_ = box;
    addDimLayer(box->getChildByName("bg"));
    std::shared_ptr<engine::Timeline> timeline = engine::loadTimeline(getEncString(kGiftBoxEntry));
    if (timeline) {
        box->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 290, false);
    }
    engine::Node* holder = box->getChildByName("reward");
    const int kind = giftRewardPool[static_cast<std::size_t>(std::rand() % 15)];
    const int r = std::rand();
    const int amount =
        dreamDashGiftAmount(kind, true, dreamDashGiftNeedsDraw(kind) ? std::rand() : r);
    const bool prize = kind == static_cast<int>(GameItem::DreamDashCoinPrize);
    // The draw is the player's at once: a prize joins the stage, anything else is held until
    // its flight (or paid when the box goes first).
    auto held = std::make_shared<PendingReward>();
    // The hold is shared because the flight step runs about four seconds later and must still
    // reach this same reward. For a coin prize it stays as constructed.
    engine::KeyValueStore::instance().batch([&] {
        if (prize) {
            addGoldStar(amount);
        } else {
            *held = PendingReward::hold(box.get(), GameItem(kind), amount);
        }
    });
    engine::Node* boxNode = box.get();
    const engine::Vec2 target = giftBoxFlightTarget(kind, prize);
    const float below = isTallScreen() ? 720.0f : 640.0f;
    // Counted from here, the bursts come at 1.58 and 2.03 seconds, the glow at 2.95, the flight at
    // 4.28, the prize refresh at 5.28 and the removal at 5.78. The sequence runs on the box
    // itself, which is what lets its steps hold plain pointers to the box and its reward node.
    box->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5833f), engine::CallFunc::create([boxNode] {
            playSound("qx_fes_generosity");
            burstParticles(boxNode, 1, 3);
        }),
        engine::DelayTime::create(0.45f),
        engine::CallFunc::create([boxNode] { burstParticles(boxNode, 4, 8); }),
        engine::DelayTime::create(0.9167f),
        engine::CallFunc::create([holder, kind, amount] { showRewardGlow(holder, kind, amount); }),
        engine::DelayTime::create(1.3333f),
        engine::CallFunc::create([this, boxNode, holder, held, prize, kind, amount, target, below] {
            setNodeShown(holder, true);
            playSound("qx_fir_offer");
            const engine::Vec2 from =
                holder ? holder->convertToWorldSpace({}) : boxNode->convertToWorldSpace({});
            const engine::Vec2 to = boxNode->convertToWorldSpace({target.x, target.y - below});
            if (prize) {
                ItemManager::flyItemIcon(GameItem(kind), getParent(), from, to, amount, 0.6f);
            } else {
                held->flyIconTo(getParent(), from, to, 0.6f);
            }
        }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this, prize] {
            if (prize) {
                refreshCoinPrize();
            }
        }),
        engine::DelayTime::create(0.5f), engine::RemoveSelf::create()));
}

// =================================================================================================
// [SECTION] Board: comeback and purchase gift
// =================================================================================================

void LayerDreamDash::onFirstGift() {
    if (getGiftPopup()) {
        return;
    }
    playSound(kPopupSound);
    std::shared_ptr<engine::Node> popup = openBoardPopup(kGiftPopupEntry, kPopupOpenEnd, 5);
    if (!popup) {
        return;
    }
    giftPopup_ = popup;
    engine::Node* panel = popup->getChildByName("panel");
    if (!panel) {
        return;
    }
    engine::Node* claim = tagged(panel->getChildByName("btn_claim"), kClaimGiftTag);
    bindButton(claim);
    setTextById(textChild(claim), 310);
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextById(title, 553);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    auto* text = panel->getChildByName<engine::Text>("text");
    auto* amount = panel->getChildByName<engine::Text>("amount");
    // The flag selects both the text and the amount, 5 dice or 1. claimGift reads it again, so it
    // must not change while the popup is open, or the payment would differ from the amount shown.
    if (bFirstBuy) {
        setTextById(text, 567);
    } else {
        setTextByIdLines(text, 557, 2);
    }
    setTextFitted(amount, "x" + std::to_string(bFirstBuy ? 5 : 1));
    loopAfterOpening(popup.get(), popupTimeline_, kPopupOpenEnd, kPopupLoopDelay);
}

// Pays the dice and closes the popup. The button is switched off before paying so that a second
// tap cannot pay again, and a popup that is already gone pays nothing.
void LayerDreamDash::claimGift(engine::Widget* button) {
    std::shared_ptr<engine::Node> popup = giftPopup_.lock();
    if (!popup) {
        return;
    }
    button->setEnabled(false);
    // The gift's dice are the player's at the tap; the popup only plays out.
    const long long dice = static_cast<long long>(getDiceCount()) + (bFirstBuy ? 5 : 1);
    // The sum is made in long long because a count near INT_MAX would overflow an int: with
    // INT_MAX - 2 held and 5 added, INT_MAX is stored.
    setStoredInt("dice_count", static_cast<int>(std::min<long long>(dice, INT_MAX)));
    bFirstBuy = false;
    if (auto timeline = engine::loadTimeline(getEncString(kGiftPopupEntry))) {
        // The popup's looping actions have to stop first, or they would go on driving the frames
        // against the closing run from 335 to 357.
        popup->stopAllActions();
        popup->runAction(timeline);
        timeline->gotoFrameAndPlay(335, 357, false);
    }
    playSound(kPopupSound);
    std::weak_ptr<engine::Node> weak = popup;
    // The delay belongs to the board, so onDiceAdded runs even if the popup has gone by then; the
    // weak pointer covers that case for the removal.
    runAfterDelay(
        this,
        [this, weak] {
            onDiceAdded();
            if (auto p = weak.lock()) {
                p->removeFromParent();
            }
        },
        0.5f);
}
