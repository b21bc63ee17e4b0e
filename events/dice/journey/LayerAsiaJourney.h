#pragma once

// The journey: its event state (one stored vector of 32 integers, "asiajourney_config", whose
// rules are JourneyRules) and, as instances, its board screen over the home scene.

#include "engine/Node.h"
#include "events/dice/journey/JourneyRules.h"
#include "foundation/PopupStandIn.h"

#include <array>
#include <cstddef>
#include <vector>

class LayerAsiaJourney : public PopupStandIn {
public:
    static constexpr std::size_t kConfigCount = kJourneyConfigCount;
    static constexpr int kRunLength = 432000;
    static constexpr const char* kConfigKey = "asiajourney_config";

    // --- event state --------------------------------------------------------------------------
    /// The stored vector as last loaded; every operation loads it first and saves after a write.
    static std::vector<int> configs;
    /// -1 until first read from "asiajourney_endtime".
    static int endTime;
    /// A roll is being animated; the board and the building screen ignore their buttons.
    static bool isRunning;
    static constexpr const std::array<int, kJourneyFaceCount>& diceSides = kJourneyDiceSides;
    static constexpr const std::array<int, kJourneyFaceCount>& superDiceSides =
        kJourneySuperDiceSides;

    /// Reads the stored vector, with out-of-range values back at their defaults (reported).
    static void loadConfigs();
    static void saveConfigs();
    /// A new run: 2 dice, the piece at the start, a fresh task; guide steps and boosts kept.
    static void reset();
    static int getLeftTime();
    static bool shouldAutoShow();
    static void markShown();

    static int getTickets();
    /// Adds n tickets, not below 0.
    static void addTickets(int n);
    static int getDice();
    /// Adds n dice, not below 0; saves, then posts "aisa_dice_changed" even when unchanged.
    static void addDice(int n);
    /// Turns every twelve tickets into three dice (done as the board opens).
    static void convertTickets();
    static int getLastFace();
    /// Stores face i when it is 0..7.
    static void setLastFace(int i);
    static int getFaceValue(int i);
    static int getPosition();
    static void setPosition(int p);

    static int getExtraCoinsSecondsLeft();
    /// Seconds left of the super-dice boost while 1..35999, else 0.
    static int getSuperDiceSecondsLeft();
    static void extendExtraCoins();
    static void extendSuperDice();

    /// Progress of building i (0 for i above 7).
    static int getBuildingProgress(int i);
    static void setBuildingProgress(int i, int v);
    static int getCoinBank();
    static void setCoinBank(int coins);

    /// Draws a new 28-hour task; posts "aisa_task_changed".
    static void newTask();
    static int getTaskType();
    static int getTaskTarget();
    static int getTaskProgress();
    static void setTaskProgress(int n);
    /// Counts n towards a task of this kind; posts "aisa_task_changed" when the kind matches.
    static void addTaskProgress(EAsiaJourneyTaskType kind, int n);
    static int getTaskSecondsLeft();
    static int getTasksDone();
    static void setTasksDone(int n);
    static int getBuildingRewardSecondsLeft(int i);
    static void startBuildingRewardTimer(int i);

    static int getGuideStep();
    static void setGuideStep(int step);
    static int getTaskPopupGuideStep();
    static void setTaskPopupGuideStep(int step);
    static int getBalloonGuideStep();
    static void setBalloonGuideStep(int step);

    // --- board screen ---------------------------------------------------------------------------
    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
    /// Shows the coin marks of the plain cells one after another.
    void revealCoinCells();
    int coinRevealCount = 0; ///< reveals so far

private:
    static int field(std::size_t index);
    static void setField(std::size_t index, int value);
};
