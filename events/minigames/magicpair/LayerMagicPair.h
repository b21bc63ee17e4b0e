#pragma once

// The magic pair event: its stored state and rules as statics, and the event screen with the
// eight-stage path, its chests and the sequence that shows a won stage.

#include "events/minigames/LayerStagePath.h"
#include "events/minigames/StageChest.h"

#include <array>
#include <memory>

namespace engine {
class LoadingBar;
} // namespace engine

/// What the owned tickets pay for from the current stage on: the stages paid, the tickets left
/// over and the cost of the first stage they do not cover.
struct MagicPairPlayable {
    float count = 0.0f;
    float left = 0.0f;
    float nextCost = 0.0f;
};

class LayerMagicPair : public LayerStagePath {
public:
    static constexpr int kRunLength = 172800;
    // -1 until first read from "magicpair_run_endtime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
    /// Tickets a stage costs, stages 1..8; a stage outside 1..8 costs 38.
    static constexpr std::array<int, kStages> stageCosts{30, 32, 34, 36, 36, 38, 38, 38};
    /// The path's fill while stage s (1..8) is the current one.
    static constexpr std::array<float, kStages> stagePercents{5, 13, 30, 38, 55, 64, 80, 89};
    /// The path's fill at chest k (1..4), the chest of stage 2k.
    static constexpr std::array<float, 4> chestPercents{22, 48, 73, 100};
    /// The string-table entry of the card board's node name.
    static constexpr int kBoardNameEntry = 3455;
    static int stageCost(int stage);
    /// Owned tickets; a stored negative value reads as 0.
    static int getTickets();
    /// Adds n to the owned tickets; a stored negative value counts as 0.
    static void addTickets(int n);
    static int getLevel();
    static int getLevelCost();
    static bool hasEnoughTickets();
    static MagicPairPlayable getPlayableLevels();
    /// The current stage was won and the event screen has not shown the win yet.
    static bool isLevelFinished();
    static void setLevelFinished(bool finished);
    /// In the run's first 14 s, or running with the current stage's tickets; and more than
    /// 900 s since the last automatic opening.
    static bool shouldAutoShow();
    static void markShown();

    LayerMagicPair();
    void refreshView() override;

    engine::LoadingBar* getBar() const { return bar_; }
    bool isFinishing() const { return finishing_; }
    int refreshCount = 0; ///< redraws so far

private:
    void buildParts() override;
    void payStage() override;
    void afterPlay(engine::Node* parent) override;
    std::shared_ptr<engine::Node> createShop() override;
    std::shared_ptr<engine::Node> createHelp() override;
    void runFinishSequence(int stage);
    /// Stores the won stage: the flag cleared, the stage raised (up to 8) and a chest's rewards
    /// held, in one batch.
    void finishStage(int stage);
    void openStageChest(int stage);
    void fillBar(float to, float seconds);
    void enablePlay();

    engine::LoadingBar* bar_ = nullptr;
    StageChest chest_;
    bool finishing_ = false;
};

/// The playable stages for t tickets from stage s on (the rule behind getPlayableLevels).
MagicPairPlayable magicPairPlayableLevels(int tickets, int stage);
