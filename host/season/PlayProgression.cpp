// The passes and the tournament: the shell floors climb a few floors a run and collect the bank,
// the monthly quest claims its tiers reached, the farm pass its rewards, each buying its VIP track
// when the season buys it; the tournament's board is looked at, and its rewards, which come by the
// inbox, are claimed there.

#include "host/season/SeasonPlayers.h"

#include "engine/Director.h"
#include "engine/Widgets.h"
#include "events/progression/farmpass/LayerClaimFarmPass.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/tournament/LayerTournament.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/PlatformServices.h"
#include "host/Autoplay.h"
#include "scenes/LayerInbox.h"

namespace {

constexpr int kFarmPassSteps = 12;
constexpr int kFarmPassVip = LayerFarmPass::kVipMessage - kMessagePurchaseBase;
constexpr int kMonthlyQuestVip = LayerMonthlyQuest::kVipMessage - kMessagePurchaseBase;
// A claim a step: each tier's free reward and, once the track is bought, its VIP reward.
constexpr int kMonthlyQuestSteps = 2 * LayerMonthlyQuest::kTiers;
// A run of the shell floors: each pick's climb takes its seconds, the dialogs theirs.
constexpr int kShellStepsPerOpening = 240;
// The bank is collected before the first pick the ghost can meet: the first four floors never
// put it under the pick.
constexpr int kShellCollectFloor = 4;
// On the event's last day the tickets won so far are played, the missing ones bought from ample
// coins.
constexpr int kShellLastDaySeconds = 86400;
constexpr int kShellCoinsPerStartCoin = 4;
// One run an opening: a run is started only this early in it.
constexpr int kShellStartSteps = 30;
constexpr int kInboxStepsPerOpening = 200;

bool tapIfTappable(SeasonPlay& p, engine::Node* node) {
    if (!tappable(node)) {
        return false;
    }
    p.autoplay.tapNode(node);
    p.played = true;
    return true;
}

// A dialog's buttons share their tags with the screen's: they are looked for in the dialog.
bool pressInDialog(SeasonPlay& p, engine::Node& screen, const char* dialog, int tag) {
    engine::Node* node = screen.getChildByName(dialog);
    return node != nullptr && p.play(*node, tag);
}

// A run starts when the tickets are full, or on the last day; the start button shows once the
// screen's opening has played.
bool startShellRun(SeasonPlay& p, LayerShellEvent& shells) {
    const int price = shellStartPrice(LayerShellEvent::getTickets());
    if (p.steps >= kShellStartSteps ||
        (price > 0 && (LayerShellEvent::getLeftTime() > kShellLastDaySeconds ||
                       price * kShellCoinsPerStartCoin > ItemCoins::getCoins()))) {
        return false;
    }
    tapIfTappable(p, shells.getMainButton());
    return true;
}

// The ghost's first continue of a run is free; a dear one is declined and the bank given up.
bool answerGhost(SeasonPlay& p, LayerShellEvent& shells) {
    const bool free = shellContinuePrice(getStoredInt("treat_idx", 0)) == 0;
    return tapIfTappable(p, free ? shells.getContinueButton() : shells.getGiveUpButton());
}

} // namespace

bool ownsShellFloors(engine::Node& screen) {
    return dynamic_cast<LayerShellEvent*>(&screen) != nullptr;
}

bool playShellFloors(SeasonPlay& p, engine::Node& screen) {
    auto& shells = static_cast<LayerShellEvent&>(screen);
    if (p.steps >= kShellStepsPerOpening) {
        return false;
    }
    // The rewards dialog's claim; the quit or lose-all dialog's confirm (the bank is collected
    // or given up).
    if (pressInDialog(p, screen, LayerShellEvent::kRewardsDialogName, LayerShellEvent::kClaimTag) ||
        pressInDialog(p, screen, LayerShellEvent::kQuitDialogName,
                      LayerShellEvent::kQuitFirstTag) ||
        pressInDialog(p, screen, LayerShellEvent::kQuitDialogName, LayerShellEvent::kLoseAllTag)) {
        return true;
    }
    const bool dialogOpen = screen.getChildByName(LayerShellEvent::kRewardsDialogName) != nullptr ||
                            screen.getChildByName(LayerShellEvent::kQuitDialogName) != nullptr;
    const int floor = LayerShellEvent::getFloor();
    if (dialogOpen || shells.isPicking()) {
        return true; // a dialog going or a climb running: wait for it
    }
    if (floor < 0) {
        return startShellRun(p, shells);
    }
    if (shells.isGhostWaiting()) {
        answerGhost(p, shells);
        return true;
    }
    if (floor >= kShellCollectFloor) {
        tapIfTappable(p, shells.getMainButton());
        return true;
    }
    tapIfTappable(p, shells.getShellButton(p.steps % kShellCount));
    return true;
}

bool ownsTournament(engine::Node& screen) {
    return dynamic_cast<LayerTournament*>(&screen) != nullptr ||
           dynamic_cast<LayerInbox*>(&screen) != nullptr;
}

// The board is only looked at; in the inbox each mail is claimed and, once claimed, deleted, so
// the next comes first; the inbox closes once the claimed coins have landed.
bool playTournament(SeasonPlay& p, engine::Node& screen) {
    auto* inbox = dynamic_cast<LayerInbox*>(&screen);
    if (inbox == nullptr) {
        return false;
    }
    if (p.steps >= kInboxStepsPerOpening) {
        return false;
    }
    if (p.play(screen, LayerInbox::kClaimTag) || p.press(screen, LayerInbox::kDeleteTag)) {
        return true;
    }
    if (const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        scene != nullptr && hasUnsettledFly(*scene)) {
        return true;
    }
    return !p.press(screen, LayerInbox::kCloseTag);
}

bool ownsMonthlyQuest(engine::Node& screen) {
    return dynamic_cast<LayerMonthlyQuest*>(&screen) != nullptr;
}

// The VIP track is bought from the screen's buy button; the screen then waits for its delivery.
bool playMonthlyQuest(SeasonPlay& p, engine::Node& screen) {
    if (awaitsDelivery(p, kMonthlyQuestVip) ||
        buyOnce(p, screen, LayerMonthlyQuest::kBuyTag, kMonthlyQuestVip)) {
        return true;
    }
    if (p.steps >= kMonthlyQuestSteps || LayerMonthlyQuest::getClaimableCount() <= 0) {
        return false;
    }
    // Before the track is bought its claim button opens the VIP offer instead.
    const bool vip = LayerMonthlyQuest::isVip();
    for (int tier = 0; tier < LayerMonthlyQuest::kTiers; ++tier) {
        if (p.play(screen, LayerMonthlyQuest::kFreeClaimTag + tier) ||
            (vip && p.play(screen, LayerMonthlyQuest::kVipClaimTag + tier))) {
            return true;
        }
    }
    return false;
}

bool ownsFarmPass(engine::Node& screen) {
    return dynamic_cast<LayerFarmPass*>(&screen) != nullptr ||
           dynamic_cast<LayerClaimFarmPass*>(&screen) != nullptr;
}

bool playFarmPass(SeasonPlay& p, engine::Node& screen) {
    if (dynamic_cast<LayerClaimFarmPass*>(&screen) != nullptr) {
        return p.steps < kFarmPassSteps && p.play(screen, LayerClaimFarmPass::kNextTag);
    }
    // The VIP track is bought from the screen's buy button; the screen then waits for its
    // delivery, after which the claim takes the VIP rewards too.
    if (awaitsDelivery(p, kFarmPassVip) ||
        buyOnce(p, screen, LayerFarmPass::kBuyTag, kFarmPassVip)) {
        return true;
    }
    if (p.steps >= kFarmPassSteps || LayerFarmPass::getClaimableCount() <= 0) {
        return false;
    }
    return p.play(screen, LayerFarmPass::kClaimTag);
}
