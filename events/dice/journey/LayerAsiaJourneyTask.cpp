/*
 * Shows the current journey task with its progress, bonus and countdown, and pays it once it is
 * finished. build finds the nodes once and keeps them in members; refreshView and onTick redraw
 * them from LayerAsiaJourney, which holds the task's state, so the popup keeps no copy of it.
 * build also picks one of two delayed steps: replacing an expired task or offering the guide. A
 * claim stores the rewards and the next task at once and redraws later, so for a while the popup
 * still shows the old task.
 */
#include "events/dice/journey/LayerAsiaJourneyTask.h"

#include "engine/KeyValueStore.h"
#include "engine/Widgets.h"
#include "events/dice/journey/JourneyNodes.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyTaskExpired.h"
#include "foundation/EffectNodes.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerGuide.h"
#include "scenes/SceneHome.h"

#include <array>
#include <string>

namespace {

constexpr int kLayoutEntry = 3713;
constexpr int kPanelEntry = 3728;
constexpr int kTitleEntry = 3726;
constexpr int kDescEntry = 3714;
constexpr int kOrdinalEntry = 3715;
constexpr int kBarEntry = 3707;
constexpr int kProgressEntry = 3708;
constexpr int kDiceIconEntry = 3716;
constexpr int kBoosterEntry = 3717;
constexpr int kBoosterIconEntry = 3718;
constexpr int kBoosterLabelEntry = 3727;
constexpr int kClaimEntry = 3719;
constexpr int kCountdownEntry = 3720;
constexpr int kBonusEntry = 3721;
constexpr int kCloseEntry = 3671;
constexpr const char* kCountdownTimeline = "lead/hard/alar_debug.csb";

constexpr int kTitleRow = 8;
constexpr int kBonusRow = 9;
constexpr int kClaimRow = 10;
constexpr int kBoosterRow = 11;
constexpr int kClaimDoneRow = 19;
// Description rows by task kind: the text before the target and the one after it (0: none).
constexpr std::array<std::array<int, 2>, kJourneyTaskTypeCount> kDescRows{
    {{35, 36}, {37, 38}, {39, 0}, {40, 41}, {42, 43}}};
constexpr std::array<const char*, LayerAsiaJourneyTask::kRocketTasks> kOrdinals{"1st", "2nd",
                                                                                "3rd"};

constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr float kTickSeconds = 1.0f;
constexpr float kExpiredDelay = 1.0f / 6.0f;
constexpr float kGuideDelay = 1.0f / 3.0f;
constexpr float kClaimRedraw = 1.5f;
constexpr float kFlyScale = 0.6f;
constexpr engine::Vec2 kDiceTarget{610.0f, 140.0f};
constexpr engine::Vec2 kCoinTargetOffset{15.0f, -45.0f};

// Reads the live state, so right after newTask it already speaks of the new task.
bool taskFinished() {
    return LayerAsiaJourney::getTaskProgress() >= LayerAsiaJourney::getTaskTarget();
}

// Joins the row before the target, the number and the row after it. Kind 0 gives row 35, the
// target and row 36; kind 2 has 0 as its second row and so ends with the number. A kind outside
// the table gives an empty text instead of an index past its end.
std::string description() {
    const int kind = LayerAsiaJourney::getTaskType();
    if (kind < 0 || kind >= kJourneyTaskTypeCount) {
        return {};
    }
    const auto& rows = kDescRows[static_cast<std::size_t>(kind)];
    std::string text =
        journeyRow(rows[0]) + " " + std::to_string(LayerAsiaJourney::getTaskTarget());
    if (rows[1] != 0) {
        text += " " + journeyRow(rows[1]);
    }
    return text;
}

void setText(engine::Node* node, const std::string& text) {
    setTextFitted(dynamic_cast<engine::Text*>(node), text);
}

void showIf(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

} // namespace

void LayerAsiaJourneyTask::onEnter() {
    PopupBase::onEnter();
    if (!built_) {
        built_ = true;
        build();
    }
}

void LayerAsiaJourneyTask::build() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (!root) {
        return;
    }
    addDimLayer(root->getChildByName("bg"));
    playFrames(0, kOpenEnd);
    panel_ = childByEntry(root, kPanelEntry);
    setText(childByEntry(panel_, kTitleEntry), journeyRow(kTitleRow));
    bonus_ = childByEntry(panel_, kBonusEntry);
    setTextFitted(textChild(bonus_), journeyRow(kBonusRow));
    booster_ = childByEntry(panel_, kBoosterEntry);
    setText(childByEntry(booster_, kBoosterLabelEntry), journeyRow(kBoosterRow));
    desc_ = childByEntry(panel_, kDescEntry);
    ordinal_ = childByEntry(panel_, kOrdinalEntry);
    bar_ = childByEntry(panel_, kBarEntry);
    progress_ = childByEntry(panel_, kProgressEntry);
    diceIcon_ = childByEntry(panel_, kDiceIconEntry);
    boosterIcon_ = childByEntry(booster_, kBoosterIconEntry);
    claim_ = tagged(childByEntry(panel_, kClaimEntry), kClaimTag);
    bindButton(claim_);
    bindButton(tagged(childByEntry(panel_, kCloseEntry), kCloseTag));

    countdown_ = NodeOfferCountdown::create();
    countdown_->bindNode(childByEntry(panel_, kCountdownEntry), this, kCountdownTimeline);
    // One tick by hand, so the countdown shows a time without waiting for the schedule.
    onTick();
    schedule([this](float) { onTick(); }, kTickSeconds, "journey_task_tick");
    refreshView();

    // Less than one second left counts as expired. The branches exclude each other, so the guide
    // is not offered for a task about to be replaced.
    if (LayerAsiaJourney::getTaskSecondsLeft() < 1) {
        // An expired task is replaced unpaid, even when it was finished.
        runAfterDelay(
            this,
            [this] {
                // newTask has to come before both redraws, which read the task from
                // LayerAsiaJourney; the other way round they would draw the expired one again.
                LayerAsiaJourney::newTask();
                refreshView();
                onTick();
                if (engine::Node* parent = getParent()) {
                    parent->addChild(std::make_shared<LayerAsiaJourneyTaskExpired>(), 0,
                                     LayerAsiaJourneyTaskExpired::kNodeName);
                }
            },
            kExpiredDelay);
    } else {
        runAfterDelay(
            this,
            [this] {
                // The guide is looked up when the delay ends, not when it starts, as it may be
                // gone by then.
                if (auto guide = LayerGuide::instance.lock()) {
                    guide->tryShowJourneyDirectoryGuide(panel_);
                }
            },
            kGuideDelay);
    }
}

void LayerAsiaJourneyTask::onTick() {
    if (countdown_) {
        countdown_->refreshView(LayerAsiaJourney::getTaskSecondsLeft());
    }
}

void LayerAsiaJourneyTask::refreshView() {
    setText(desc_, description());
    const int done = LayerAsiaJourney::getTasksDone();
    // With 0, 1 or 2 tasks done the rocket bonus shows, labelled 1st, 2nd or 3rd for the task now
    // running; from 3 on all three nodes are hidden. The same test keeps the index into kOrdinals
    // in range.
    const bool bonus = done >= 0 && done < kRocketTasks;
    showIf(bonus_, bonus);
    showIf(booster_, bonus);
    showIf(ordinal_, bonus);
    if (bonus) {
        setText(ordinal_, kOrdinals[static_cast<std::size_t>(done)]);
    }
    const int target = LayerAsiaJourney::getTaskTarget();
    const int p = LayerAsiaJourney::getTaskProgress();
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(bar_)) {
        // The division is between integers and rounds down: 2 of 3 gives 66, so the bar does not
        // look full before the target is reached.
        bar->setPercent(static_cast<float>(p * 100 / target));
    }
    setText(progress_, std::to_string(p) + "/" + std::to_string(target));
    setTextFitted(textChild(claim_), journeyRow(taskFinished() ? kClaimDoneRow : kClaimRow));
}

void LayerAsiaJourneyTask::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    // A claim tap on an unfinished task falls through to closePopup, like the close button. After
    // a payment the popup stays open to show the next task.
    if (button->getTag() == kClaimTag) {
        playSound("qx_pep_turn");
        if (taskFinished()) {
            claim();
            return;
        }
    }
    closePopup(kCloseStart, kCloseEnd);
}

// The claim, its count and the next task are stored with the rewards' pending credits at the
// tap; the flies go on the home scene, so closing the popup or the app loses nothing and no task
// is paid twice. The 1.5 s only redraw.
void LayerAsiaJourneyTask::claim() {
    auto* claimButton = dynamic_cast<engine::Widget*>(claim_);
    // Disabled until the redraw: the next task is in place at once, so a tap in between would be
    // tested against a task the popup does not show yet.
    if (claimButton) {
        claimButton->setEnabled(false);
    }
    auto home = SceneHome::instance.lock();
    // Without a home scene the icons fly on the popup's parent instead.
    engine::Node* flyParent = home ? static_cast<engine::Node*>(home.get()) : getParent();
    // Taken before the batch raises it, as the rocket depends on the count without this claim:
    // with 2 done the third task still pays one, with 3 done the claim pays dice alone.
    const int done = LayerAsiaJourney::getTasksDone();
    engine::KeyValueStore::instance().batch([&] {
        ItemManager::flyItemIcon(GameItem::JourneyDice, flyParent, journeyWorldOf(diceIcon_),
                                 kDiceTarget, kClaimDice, kFlyScale);
        if (done < kRocketTasks) {
            ItemManager::flyItemIcon(GameItem::Rocket, flyParent, journeyWorldOf(boosterIcon_),
                                     ItemCoins::endPos + kCoinTargetOffset, 1, kFlyScale);
        }
        LayerAsiaJourney::setTasksDone(done + 1);
        LayerAsiaJourney::newTask();
    });
    playSound("qx_fir_offer");
    runAfterDelay(
        this,
        [this, claimButton] {
            playSound("qx_you_except");
            // The button comes back in the same step as the new task's texts, so the next tap is
            // judged by what is on screen.
            if (claimButton) {
                claimButton->setEnabled(true);
            }
            refreshView();
        },
        kClaimRedraw);
}
