#pragma once

// The monkey run: its stored state and rules as statics, and the main screen, on which the
// monkey walks a row of eight stages with a chest after every second one. A paid play wins its
// stage; the screen that opens after it runs the monkey on.

#include "events/minigames/LayerStagePath.h"
#include "events/minigames/StageChest.h"
#include "events/minigames/magicpair/LayerMagicPair.h"

#include <functional>
#include <memory>

class LayerMonkeyRun : public LayerStagePath {
public:
    static constexpr int kRunLength = 172800;
    // -1 until first read from "monkey_run_endtime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
    /// Adds n to the owned tickets; a stored negative value counts as 0.
    static void addTickets(int n);
    /// Set by the run's quit path: the home scene opens the run again on arrival.
    static bool isRestart;
    /// Owned tickets ("monkey_run_ticket", 30 at first); a stored negative value reads as 0.
    static int getTickets();
    static int getLevel();
    static int getLevelCost();
    static bool hasEnoughTickets();
    /// What the owned tickets pay for from the current stage on (the magic pair's rule).
    static MagicPairPlayable getPlayableLevels();
    static bool isLevelFinished();
    /// In the run's first 15 s, or running with the current stage's tickets; and more than
    /// 480 s since the main screen last opened.
    static bool shouldAutoShow();

    LayerMonkeyRun();
    void refreshView() override;

    engine::Node* getMonkey() const { return monkey_; }
    bool isRunningStage() const { return running_; }

private:
    void buildParts() override;
    void payStage() override;
    void afterPlay(engine::Node* parent) override;
    std::shared_ptr<engine::Node> createShop() override;
    std::shared_ptr<engine::Node> createHelp() override;
    bool showsHint() const override;
    void runStage(int stage);
    /// Stores the run on: the flag cleared, the stage raised (up to 8) and a chest's rewards
    /// held, in one batch.
    void storeStage(int stage);
    void moveMonkeyTo(engine::Node* target, std::function<void()> then);
    void enablePlay();

    engine::Node* monkey_ = nullptr;
    StageChest chest_;
    bool running_ = false;
};
