/*
 * Keeps the monkey run's state in the key-value store and plays its progress on the main screen.
 * Paying for a stage spends the tickets and sets the finish flag; the next screen finds the flag
 * in refreshView, disables play and, after a short delay, runs the stage in runStage. That stores
 * the progress first and then walks the monkey to the next stage, by way of a chest after an even
 * one. Play comes back when the chain of delayed steps ends. The statics are the rules that the
 * base screen, the scheduler and the level-win widget call.
 */
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGameShop.h"
#include "events/minigames/StageEventState.h"
#include "events/minigames/monkeyrun/LayerMonkeyRunAllDone.h"
#include "events/minigames/monkeyrun/LayerMonkeyRunHelp.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <climits>
#include <string>

int LayerMonkeyRun::endTime = -1;
bool LayerMonkeyRun::isRestart = false;

namespace {

[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerMonkeyRun::endTime = -1;
    LayerMonkeyRun::isRestart = false;
});

constexpr const char* kEndKey = "monkey_run_endtime";
constexpr const char* kLevelKey = "monkey_level";
constexpr const char* kTicketsKey = "monkey_run_ticket";
constexpr int kStartTickets = 30;
constexpr const char* kFinishKey = "monkey_level_finish";
constexpr const char* kRestartsKey = "monkey_restart_times";
constexpr const char* kShowTimeKey = "monkey_run_showtime";
constexpr StageEventState kState({kTicketsKey, kStartTickets, kLevelKey, kShowTimeKey,
                                  LayerMonkeyRun::kRunLength, 480});

constexpr LayerStagePath::Style kStyle{
    .layoutEntry = 3471,
    .pathName = "",
    .stageName = "stage",
    .stageTimelineEntry = 3472,
    .chestTimelineEntry = 3473,
    .bigChestTimelineEntry = 3474,
    .skeleton = "fox_follow/fox_vee/curtain_red.skel",
    .atlas = "fox_follow/fox_vee/curtain_red.atlas",
    .curtainPosition = {0.0f, 10.0f},
    .curtainNameEntry = -1,
    .titleRow = 349,
    .playRow = 350,
    .costRow = 351,
};

constexpr const char* kStageParticle = "ok/braz_cry.plist";
constexpr engine::Vec2 kParticlePosition{-5.0f, -5.0f};
constexpr int kParticleZ = 100;
constexpr int kNoteRow = 367;
constexpr int kNoteLines = 3;

constexpr float kStageRunDelay = 2.0f / 3.0f;
constexpr float kMoveSeconds = 0.5f;
constexpr float kChestDelay = 0.5f;
constexpr float kAfterChestDelay = 5.35f;
constexpr const char* kStageDoneSound = "qx_bir_export";

// Keeps a stored stage within the path, so the node index made from it is valid: 0 gives stage 1
// and 12 gives stage 8.
int pathStage(int stage) {
    return std::clamp(stage, 1, LayerMonkeyRun::kStages);
}

} // namespace

// =================================================================================================
// [SECTION] Stored state and rules
// =================================================================================================

int LayerMonkeyRun::getLeftTime() {
    return eventLeftTime(endTime, kEndKey, kRunLength);
}

// Starts a run afresh: stage 1, 30 tickets, no win waiting, no restarts, and an end 172800 s (48
// hours) from now. The batch keeps these values together, so a new end time does not stand beside
// an old stage.
void LayerMonkeyRun::resetData() {
    engine::KeyValueStore::instance().batch([] {
        setStoredInt(kLevelKey, 1);
        setStoredInt(kTicketsKey, kStartTickets);
        storeEndTime(kEndKey, nowSeconds() + kRunLength);
        setStoredInt(kRestartsKey, 0);
        setStoredInt(kFinishKey, 0);
    });
}

int LayerMonkeyRun::getTickets() {
    return kState.tickets();
}

void LayerMonkeyRun::addTickets(int n) {
    kState.addTickets(n);
}

int LayerMonkeyRun::getLevel() {
    return kState.level();
}

int LayerMonkeyRun::getLevelCost() {
    return kState.levelCost();
}

bool LayerMonkeyRun::hasEnoughTickets() {
    return kState.hasEnoughTickets();
}

MagicPairPlayable LayerMonkeyRun::getPlayableLevels() {
    return magicPairPlayableLevels(getTickets(), getLevel());
}

// True between a paid play and the walk that follows it: payStage sets the flag, storeStage clears
// it.
bool LayerMonkeyRun::isLevelFinished() {
    return getStoredInt(kFinishKey, 0) == 1;
}

bool LayerMonkeyRun::shouldAutoShow() {
    return kState.shouldAutoShow(getLeftTime());
}

// =================================================================================================
// [SECTION] The main screen
// =================================================================================================

namespace {
// The base screen reads the run's state through these pointers, so it needs no knowledge of the
// store's keys.
constexpr LayerStagePath::Rules kRules{
    .leftTime = &LayerMonkeyRun::getLeftTime,
    .tickets = &LayerMonkeyRun::getTickets,
    .level = &LayerMonkeyRun::getLevel,
    .levelCost = &LayerMonkeyRun::getLevelCost,
    .enoughTickets = &LayerMonkeyRun::hasEnoughTickets,
};
} // namespace

LayerMonkeyRun::LayerMonkeyRun() : LayerStagePath(kStyle, kRules) {}

void LayerMonkeyRun::buildParts() {
    // The opening is what the automatic opening waits from.
    setStoredInt(kShowTimeKey, nowSeconds());
    // The request to reopen the run is met once this screen is up; left set, it would still be
    // there at the next arrival home.
    isRestart = false;
    setTextByIdLines(getPanel()->getChildByName<engine::Text>("note"), kNoteRow, kNoteLines);
    monkey_ = getPanel()->getChildByName("monkey");
}

// The hint needs a play button that is enabled, so a lack of tickets is not pointed out while the
// monkey is on its way.
bool LayerMonkeyRun::showsHint() const {
    return !hasEnoughTickets() && getPlayButton() && getPlayButton()->isEnabled();
}

// Places the monkey at the current stage and, if a win is waiting, starts its run. The path counts
// from 0, the stored level from 1.
void LayerMonkeyRun::refreshView() {
    const int current = pathStage(getLevel()) - 1;
    showPath(current);
    if (monkey_ && getStageNode(current)) {
        monkey_->stopAllActions();
        monkey_->setPositionX(getStageNode(current)->getPositionX());
    }
    // The flag stays stored until runStage, 2/3 s later, so running_ keeps a second refresh in
    // that time from starting the same stage twice.
    if (!isLevelFinished() || running_) {
        return;
    }
    running_ = true;
    setPlayEnabled(false);
    playStageDone(current);
    const int stage = current + 1;
    runAfterDelay(
        this, [this, stage] { runStage(stage); }, kStageRunDelay);
}

// Stage 3 is odd: the monkey walks straight to node 3, which is stage 4. Stage 4 is even: it walks
// to chest 4 / 2 - 1 = 1, the chest opens after 0.5 + 0.5 = 1 s, and 5.35 s later it goes on to
// node 4, stage 5.
void LayerMonkeyRun::runStage(int stage) {
    engine::Node* node = getStageNode(stage - 1);
    addParticleEffect(node, kStageParticle, kParticlePosition, {0.5f, 0.5f}, 1.0f);
    if (node && !node->getChildren().empty()) {
        // Takes the last child to be the effect just added and lifts it above the stage's other
        // parts.
        node->getChildren().back()->setLocalZOrder(kParticleZ);
    }
    playSound(kStageDoneSound);
    // Stored before the walk and the chest, so leaving the screen during the animation does not
    // lose the stage or play it again.
    storeStage(stage);
    onTick();
    if (stage % 2 == 1) {
        moveMonkeyTo(getStageNode(stage), [this] { enablePlay(); });
        return;
    }
    moveMonkeyTo(getChestNode(stage / 2 - 1), nullptr);
    runAfterDelay(
        this,
        [this, stage] {
            playChestOpen(stage / 2 - 1);
            chest_.open(getParent(), stage);
            runAfterDelay(
                this,
                [this, stage] {
                    // The last stage has no next node to walk to. The popup takes over and sets
                    // the level back to 1, which storeStage leaves at 8.
                    if (stage == kStages) {
                        if (engine::Node* parent = getParent()) {
                            parent->addChild(LayerMonkeyRunAllDone::create());
                        }
                        enablePlay();
                        return;
                    }
                    moveMonkeyTo(getStageNode(stage), [this] { enablePlay(); });
                },
                kAfterChestDelay);
        },
        kMoveSeconds + kChestDelay);
}

// After stage 3 the level reads 4; after stage 8 it stays 8. Clearing the flag in the same batch
// keeps a win from being counted for the raised level as well.
void LayerMonkeyRun::storeStage(int stage) {
    engine::KeyValueStore::instance().batch([&] {
        setStoredInt(kFinishKey, 0);
        if (stage < kStages) {
            setStoredInt(kLevelKey, stage + 1);
        }
        chest_.hold(this, stage);
    });
}

// Moves sideways only, keeping the monkey's height. Without a monkey or target, then still runs
// after the same 0.5 s, so a missing node cannot leave play disabled. An empty then is allowed and
// means that nothing follows.
void LayerMonkeyRun::moveMonkeyTo(engine::Node* target, std::function<void()> then) {
    if (!monkey_ || !target) {
        if (then) {
            runAfterDelay(this, std::move(then), kMoveSeconds);
        }
        return;
    }
    // An unfinished walk is dropped along with its callback, so two moves do not pull at the
    // monkey at once.
    monkey_->stopAllActions();
    auto move = engine::MoveTo::create(
        kMoveSeconds, engine::Vec2{target->getPositionX(), monkey_->getPositionY()});
    if (!then) {
        monkey_->runAction(move);
        return;
    }
    monkey_->runAction(engine::Sequence::create(move, engine::CallFunc::create(std::move(then))));
}

void LayerMonkeyRun::enablePlay() {
    running_ = false;
    setPlayEnabled(true);
}

// The tickets are not checked here, so the caller must have done so. The level stays as it is;
// storeStage raises it once the next screen runs the stage.
void LayerMonkeyRun::payStage() {
    // A paid play wins its stage: the spend and the win in one write.
    engine::KeyValueStore::instance().batch([] {
        setStoredInt(kTicketsKey, getTickets() - getLevelCost());
        setStoredInt(kFinishKey, 1);
    });
}

void LayerMonkeyRun::afterPlay(engine::Node* parent) {
    // The new screen finds the finish flag and runs the stage. The name matters: the all-done
    // popup looks the screen up by it.
    parent->addChild(std::make_shared<LayerMonkeyRun>(), 0,
                     getEncString(SceneHome::kMonkeyRunEntry));
}

std::shared_ptr<engine::Node> LayerMonkeyRun::createShop() {
    return LayerMonkeyRunShop::create();
}

std::shared_ptr<engine::Node> LayerMonkeyRun::createHelp() {
    return LayerMonkeyRunHelp::create();
}
