#pragma once

#include "engine/Node.h"

class LayerTournament : public engine::Layer {
public:
    static constexpr int kRunLength = 172800;
    // -1 until first read from "tournament_endtime".
    static int endTime;
    static int getLeftTime();
    // True when a new run is due; the scheduler then counts it and calls reset.
    static bool startIfDue();
    static void reset();
    /// Adds a won level's stars to the player's total while a run lasts.
    static void addPlayerStars(int stars);
    /// Above player level 30, running, and the start popup not shown in this run.
    static bool shouldAutoShow();
};
