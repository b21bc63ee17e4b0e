/*
 * Plays one free drop in the jackpot scene and prints the ball's position and state on every tenth
 * frame and when the reward shows. Nothing is asserted after the tap, so a changed path appears in
 * the output alone.
 */
#include "engine/Director.h"
#include "engine/PhysicsBody.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <cstdio>

TEST(JackpotExplore, Drop) {
    GameHarness h;
    setStoredInt("dropFreeCount", 3);
    engine::Director::getInstance().replaceScene(SceneJackpot::createScene(), 0.0f);
    h.stepFrames(2);
    SceneJackpot* j = SceneJackpot::inScene(h.runningScene());
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE(h.tap(j->getDropButton()));
    // The limit of 1320 frames ends the trace if no reward appears.
    for (int f = 0; f < 60 * 22; ++f) {
        h.stepFrames(1);
        auto p = j->getBall()->getPosition();
        if (f % 10 == 0 || j->isRewardShown()) {
            std::printf("f %d ball %.1f %.1f busy %d shown %d pocket %d caught %d\n", f, p.x, p.y, j->isBusy(),
                        j->isRewardShown(), j->getLastPocket(), j->isBallCaught());
        }
        if (j->isRewardShown()) break;
    }
}
