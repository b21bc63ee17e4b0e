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
    /// The scene with its way back: the close button returns to the home scene.
    static std::shared_ptr<SceneJackpot> createScene();
    static constexpr int kCloseTag = 0;
    engine::Node* getCloseButton() const { return getChildByName("close"); }
};
