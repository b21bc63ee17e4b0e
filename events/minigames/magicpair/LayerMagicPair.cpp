/*
 * Keeps the event's progress in stored values behind static functions and runs the screen that
 * plays out a won stage. The card board only raises the finish flag; refreshView notices it, locks
 * play and starts a chain of delayed steps. That chain stores the next stage, moves the bar, opens
 * a chest after even stages and unlocks play at its end. finishing_ spans the whole chain, so
 * redraws in between do not start it twice. After stage 8 the all-done popup takes over, and its
 * reset returns the path to stage 1.
 */
#include "events/minigames/magicpair/LayerMagicPair.h"

#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGameShop.h"
#include "events/minigames/StageEventState.h"
#include "events/minigames/magicpair/LayerMagicPairAllDone.h"
#include "events/minigames/magicpair/LayerMagicPairGame.h"
#include "events/minigames/magicpair/LayerMagicPairHelp.h"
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

int LayerMagicPair::endTime = -1;

namespace {

// A statics reset returns the end time to its unread state of -1.
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMagicPair::endTime = -1; });

constexpr const char* kTicketsKey = "magicpair_run_ticket";
constexpr int kStartTickets = 30;
constexpr const char* kLevelKey = "magicpair_level";
constexpr const char* kFinishKey = "magicpair_level_finish";
constexpr const char* kShowTimeKey = "magicpair_run_showtime";
constexpr StageEventState kState({kTicketsKey, kStartTickets, kLevelKey, kShowTimeKey,
                                  LayerMagicPair::kRunLength, 900});

// The price of one whole path, 282 tickets with the present costs.
int cycleCost() {
    int sum = 0;
    for (int cost : LayerMagicPair::stageCosts) {
        sum += cost;
    }
    return sum;
}

// Pays stages from..8 while the tickets last; returns the first cost not covered, or 0.
int payStages(int from, int& tickets, int& count) {
    // tickets and count are changed in place, so the caller goes on from what is left. With 70
    // tickets from stage 1, the loop pays 30 and 32, raises count by 2, leaves 8 and returns 34.
    for (int stage = from; stage <= LayerMagicPair::kStages; ++stage) {
        const int cost = LayerMagicPair::stageCost(stage);
        if (tickets < cost) {
            return cost;
        }
        tickets -= cost;
        ++count;
    }
    return 0;
}

} // namespace

// Counts the rest of the current path, then whole paths, then the start of one more. With 400
// tickets at stage 7: 38 + 38 leaves 324 and count 2, one cycle of 282 leaves 42 and count 10, and
// stage 1 for 30 leaves 12, so the result is 11 stages, 12 left, next cost 32.
MagicPairPlayable magicPairPlayableLevels(int tickets, int stage) {
    int t = std::max(tickets, 0);
    int count = 0;
    // A stage below 1 counts as 1, and a stage above 8 has nothing left to pay on this path, so
    // the count goes straight to whole cycles.
    int nextCost = stage <= LayerMagicPair::kStages ? payStages(std::max(stage, 1), t, count) : 0;
    if (nextCost == 0) {
        // Whole cycles at once, so a large balance costs no long walk.
        const int cycles = t / cycleCost();
        count += cycles * LayerMagicPair::kStages;
        t -= cycles * cycleCost();
        // Less than one cycle's price remains here, so this walk must stop at a stage it cannot
        // pay and nextCost ends above 0.
        nextCost = payStages(1, t, count);
    }
    return {static_cast<float>(count), static_cast<float>(t), static_cast<float>(nextCost)};
}

int LayerMagicPair::getLeftTime() {
    return eventLeftTime(endTime, "magicpair_run_endtime", kRunLength);
}

// Only the stage and the finish flag go back; the tickets and the time of the last automatic
// opening are kept.
void LayerMagicPair::resetData() {
    setStoredInt(kLevelKey, 1);
    setStoredInt(kFinishKey, 0);
}

int LayerMagicPair::stageCost(int stage) {
    if (stage < 1 || stage > kStages) {
        return stageCosts.back();
    }
    return stageCosts[static_cast<std::size_t>(stage - 1)];
}

int LayerMagicPair::getTickets() {
    return kState.tickets();
}

void LayerMagicPair::addTickets(int n) {
    kState.addTickets(n);
}

int LayerMagicPair::getLevel() {
    return kState.level();
}

int LayerMagicPair::getLevelCost() {
    return kState.levelCost();
}

bool LayerMagicPair::hasEnoughTickets() {
    return kState.hasEnoughTickets();
}

MagicPairPlayable LayerMagicPair::getPlayableLevels() {
    return magicPairPlayableLevels(getTickets(), getLevel());
}

bool LayerMagicPair::isLevelFinished() {
    return getStoredInt(kFinishKey, 0) != 0;
}

// The flag carries a win from the board to the event screen. It is stored, so the win can still be
// shown when the screen is opened later.
void LayerMagicPair::setLevelFinished(bool finished) {
    setStoredInt(kFinishKey, finished ? 1 : 0);
}

bool LayerMagicPair::shouldAutoShow() {
    return kState.shouldAutoShow(getLeftTime());
}

void LayerMagicPair::markShown() {
    setStoredInt(kShowTimeKey, nowSeconds());
}

// =================================================================================================
// [SECTION] The event screen
// =================================================================================================

namespace {

constexpr LayerStagePath::Style kStyle{
    .layoutEntry = 3451,
    .pathName = "path",
    .stageName = "marker",
    .stageTimelineEntry = 3452,
    .chestTimelineEntry = 3453,
    .bigChestTimelineEntry = 3454,
    .skeleton = "fox_follow/fox_xsd/curtain_purple.skel",
    .atlas = "fox_follow/fox_xsd/curtain_purple.atlas",
    .curtainPosition = {0.0f, 0.0f},
    .curtainNameEntry = 3456,
    .titleRow = 499,
    .playRow = 507,
    .costRow = 508,
};
// The shared path screen asks for time, tickets and stage through these pointers.
constexpr LayerStagePath::Rules kRules{
    .leftTime = &LayerMagicPair::getLeftTime,
    .tickets = &LayerMagicPair::getTickets,
    .level = &LayerMagicPair::getLevel,
    .levelCost = &LayerMagicPair::getLevelCost,
    .enoughTickets = &LayerMagicPair::hasEnoughTickets,
};

constexpr int kHintRow = 515;
constexpr int kHintLines = 3;

// The finish sequence of a won stage.
constexpr float kMarkerDelay = 0.333f;
constexpr float kStoreDelay = 0.667f;
constexpr float kFillSeconds = 0.5f;
constexpr float kChestDelay = 0.5f;
constexpr float kAfterChestDelay = 5.35f;
constexpr const char* kStageDoneSound = "qx_bir_export";

// A stage outside 1..8 shows as the nearest stage of the path.
int pathStage(int stage) {
    return std::clamp(stage, 1, LayerMagicPair::kStages);
}

float stagePercent(int stage) {
    // The clamp keeps the index in 0..7 for a stored stage out of range.
    return LayerMagicPair::stagePercents[static_cast<std::size_t>(pathStage(stage) - 1)];
}

} // namespace

LayerMagicPair::LayerMagicPair() : LayerStagePath(kStyle, kRules) {}

void LayerMagicPair::buildParts() {
    setTextByIdLines(getPanel()->getChildByName<engine::Text>("hint"), kHintRow, kHintLines);
    if (engine::Node* path = getStagesHolder()) {
        bar_ = path->getChildByName<engine::LoadingBar>("bar");
    }
}

void LayerMagicPair::refreshView() {
    ++refreshCount;
    onTick();
    const int stage = getLevel();
    const int current = pathStage(stage) - 1;
    showPath(current);
    if (bar_) {
        // A fill still running would overwrite the percent set on the next line.
        bar_->stopAllActions();
        bar_->setPercent(stagePercent(stage));
    }
    if (isLevelFinished() && !finishing_) {
        setPlayEnabled(false);
        // current counts from 0, so adding 1 gives the clamped stage 1..8 that the sequence uses
        // for its array lookups.
        runFinishSequence(current + 1);
    }
}

// Charges the cost of the stage stored now. The board's refund reads the same cost, so the two
// match as long as the stage is not changed in between.
void LayerMagicPair::payStage() {
    addTickets(-getLevelCost());
}

void LayerMagicPair::afterPlay(engine::Node* parent) {
    parent->addChild(std::make_shared<LayerMagicPairGame>(), 0, getEncString(kBoardNameEntry));
}

std::shared_ptr<engine::Node> LayerMagicPair::createShop() {
    return LayerMagicPairShop::create();
}

std::shared_ptr<engine::Node> LayerMagicPair::createHelp() {
    return LayerMagicPairHelp::create();
}

// =================================================================================================
// [SECTION] The finish sequence of a won stage
// =================================================================================================

void LayerMagicPair::runFinishSequence(int stage) {
    // Set before the first delay, because refreshView may run again while the steps are waiting.
    finishing_ = true;
    engine::Node* marker = getStageNode(stage - 1);
    engine::Node* host = marker ? marker : this;
    runAfterDelay(
        host,
        [this, stage, host] {
            playStageDone(stage - 1);
            playSound(kStageDoneSound);
            runAfterDelay(
                host,
                [this, stage] {
                    // Progress is stored about 1 s into the sequence (0.333 + 0.667). Until then
                    // the finish flag stays set, so a screen left earlier replays the win when it
                    // is next refreshed.
                    finishStage(stage);
                    // Odd stages have no chest: after stage 3 the bar is set to 30 and fills to
                    // 38, the mark of stage 4. The highest odd stage is 7, so stage + 1 stays
                    // within the path.
                    if (stage % 2 == 1) {
                        if (bar_) {
                            bar_->setPercent(stagePercent(stage));
                        }
                        fillBar(stagePercent(stage + 1), kFillSeconds);
                        runAfterDelay(
                            this, [this] { enablePlay(); }, kFillSeconds);
                        return;
                    }
                    // Stage 4 leads to chest 2, whose mark is 48 percent; the chest opens 1 s
                    // after the fill starts.
                    const int chest = stage / 2;
                    fillBar(chestPercents[static_cast<std::size_t>(chest - 1)], kFillSeconds);
                    runAfterDelay(
                        this, [this, stage] { openStageChest(stage); }, kFillSeconds + kChestDelay);
                },
                kStoreDelay);
        },
        kMarkerDelay);
}

void LayerMagicPair::finishStage(int stage) {
    engine::KeyValueStore::instance().batch([&] {
        setLevelFinished(false);
        // Stage 8 stays stored as 8, since the return to stage 1 belongs to the all-done popup.
        if (stage < kStages) {
            setStoredInt(kLevelKey, getStoredInt(kLevelKey, 1) + 1);
        }
        chest_.hold(this, stage);
    });
    onTick();
}

void LayerMagicPair::openStageChest(int stage) {
    // Chests are indexed from 0: stage 2 opens chest 0, stage 8 chest 3.
    playChestOpen(stage / 2 - 1);
    chest_.open(getParent(), stage);
    runAfterDelay(
        this,
        [this, stage] {
            // The last chest ends the path, so the all-done popup comes instead of a fill. After
            // stage 2 the bar instead runs on from 22 to 30.
            if (stage == kStages) {
                if (engine::Node* to = getParent()) {
                    to->addChild(LayerMagicPairAllDone::create());
                }
                enablePlay();
                return;
            }
            fillBar(stagePercent(stage + 1), kFillSeconds);
            runAfterDelay(
                this, [this] { enablePlay(); }, kFillSeconds);
        },
        kAfterChestDelay);
}

void LayerMagicPair::fillBar(float to, float seconds) {
    if (bar_) {
        // One fill at a time: an older one would pull the bar towards its own target.
        bar_->stopAllActions();
        bar_->runAction(engine::ProgressTo::create(seconds, to));
    }
}

void LayerMagicPair::enablePlay() {
    finishing_ = false;
    setPlayEnabled(true);
}
