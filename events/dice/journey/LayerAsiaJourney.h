#pragma once

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

#include <cstddef>

class LayerAsiaJourney : public PopupStandIn {
public:
    static constexpr std::size_t kConfigCount = 32;
    static constexpr int kRunLength = 432000;
    // -1 until first read from "asiajourney_endtime".
    static int endTime;
    static int getLeftTime();
    static void reset();
    /// Adds n to the dice of the config string, not below 0; posts "aisa_dice_changed" and saves.
    static void addDice(int n);
    /// Seconds left of the super-dice boost while 1..35999, else 0.
    static int getSuperDiceSecondsLeft();
    static int getGuideStep();
    static void setGuideStep(int step);
    static int getBuildGuideStep();
    static void setBuildGuideStep(int step);
    static int getTaskGuideStep();
    static void setTaskGuideStep(int step);

    /// Redraws an open screen from stored state.
    void refreshView();
    int refreshCount = 0; ///< redraws so far
    /// Shows the coin marks of the plain cells one after another.
    void revealCoinCells();
    int coinRevealCount = 0; ///< reveals so far
    /// More than 1200 s since the last automatic opening and two dice at hand (a die per
    /// twelve tickets counted as three).
    static bool shouldAutoShow();
    static void markShown();
};
