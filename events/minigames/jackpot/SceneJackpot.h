#pragma once

#include "engine/Node.h"

class SceneJackpot : public engine::Scene {
public:
    static constexpr int kRunLength = 172800;
    // -1 until first read from "jackpot_endTime".
    static int endTime;
    static int getLeftTime();
    /// Adds n to the free drops "dropFreeCount" (kept within 0..INT32_MAX).
    static void addFreeDrops(int n);
    /// Running, more than one free drop, and more than 780 s since the last automatic opening.
    static bool shouldAutoShow();
    static void markShown();
    static std::shared_ptr<SceneJackpot> createScene();
};
